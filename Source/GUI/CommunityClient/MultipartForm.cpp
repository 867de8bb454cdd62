/*
 * Builds the body as a run of parts, each a header block, the field's bytes and a CRLF, and then
 * one closing delimiter. writeTo() produces these bytes and body() only collects them, while
 * size() adds up the same pieces without making them, so a change of layout must be made in both.
 * Making the body may replace the boundary, so contentType() is certain to match the bytes only
 * when it is called after writeTo() or body().
 */
#include "GUI/CommunityClient/MultipartForm.h"

#include <algorithm>
#include <functional>
#include <random>

namespace community {

namespace {

constexpr std::string_view kFormCrlf = "\r\n";

// 32 random hexadecimal digits behind a fixed prefix: 128 bits, far within the 70
// characters a boundary may have, and only characters that need no quoting.
std::string randomFormBoundary() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string boundary = "VelmoraFormBoundary";
    for (int i = 0; i < 4; ++i) {
        // Each draw supplies 32 bits, used four at a time, so four draws give 32 digits. With the
        // 19 characters of the prefix each boundary is 51 long.
        const uint32_t bits = device();
        for (int shift = 0; shift < 32; shift += 4) boundary.push_back(kHex[(bits >> shift) & 15]);
    }
    return boundary;
}

// A text as it may stand on a header line, between double quotes too.
std::string formEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out.push_back(c);
    }
    return out;
}

std::string formQuoted(std::string_view text) {
    return "\"" + formEscaped(text) + "\"";
}

bool formDataContains(std::string_view data, std::string_view needle) {
    if (needle.empty() || data.size() < needle.size()) return false;
    return std::search(data.begin(), data.end(),
                       std::boyer_moore_horspool_searcher(needle.begin(), needle.end())) != data.end();
}

} // namespace

MultipartForm::MultipartForm() : boundary_(randomFormBoundary()) {}

void MultipartForm::addText(std::string name, std::string value) {
    // Each value has its own heap string, so the view stored in the field stays valid when texts_
    // grows; strings held directly in the vector could move their characters.
    texts_.push_back(std::make_unique<std::string>(std::move(value)));
    fields_.push_back({std::move(name), std::nullopt, std::nullopt, *texts_.back()});
}

void MultipartForm::addFile(std::string name, std::string fileName, std::optional<std::string> contentType,
                            std::string_view data) {
    fields_.push_back({std::move(name), std::move(fileName), std::move(contentType), data});
}

std::string MultipartForm::contentType() const {
    return "multipart/form-data; boundary=" + boundary_;
}

std::string MultipartForm::headerOf(const Field& field) const {
    std::string header = "--" + boundary_;
    header += kFormCrlf;
    header += "Content-Disposition: form-data; name=" + formQuoted(field.name);
    if (field.fileName) header += "; filename=" + formQuoted(*field.fileName);
    header += kFormCrlf;
    if (field.contentType) {
        header += "Content-Type: " + formEscaped(*field.contentType);
        header += kFormCrlf;
    }
    // The blank line ends the part's headers; the field's bytes start right after it.
    header += kFormCrlf;
    return header;
}

uint64_t MultipartForm::size() const {
    uint64_t total = 0;
    for (const Field& field : fields_) total += headerOf(field).size() + field.data.size() + kFormCrlf.size();
    // The closing delimiter: 2 + 51 + 2 + 2 = 57 bytes, which is also the size of a form without
    // fields.
    return total + 2 + boundary_.size() + 2 + kFormCrlf.size();
}

void MultipartForm::chooseBoundary() {
    // A fresh boundary is checked against all the fields again, since it could clash as well.
    for (;;) {
        const bool clash = std::any_of(fields_.begin(), fields_.end(), [this](const Field& field) {
            return formDataContains(field.data, boundary_);
        });
        if (!clash) return;
        boundary_ = randomFormBoundary();
    }
}

bool MultipartForm::writeTo(const Sink& sink) {
    // This comes before the first header because all delimiters of a body must carry the same
    // boundary.
    chooseBoundary();
    for (const Field& field : fields_)
        if (!sink(headerOf(field)) || !sink(field.data) || !sink(kFormCrlf)) return false;
    return sink("--" + boundary_ + "--" + std::string(kFormCrlf));
}

std::string MultipartForm::body() {
    std::string out;
    // Still exact if writeTo() replaces the boundary, since a new one has the same length.
    out.reserve(static_cast<size_t>(size()));
    writeTo([&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

} // namespace community

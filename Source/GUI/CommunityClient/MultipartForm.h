#pragma once
// A multipart/form-data body (RFC 7578): fields in the order they were added, each with
// its name, optionally a file name and a content type, and its bytes, between delimiters
// of a boundary drawn at random for each form. The request's "Content-Type" is
// contentType(): the media type with that boundary. The body is made either whole in
// memory (body()) or piece by piece into a sink (writeTo()), so that a large form never
// needs a second copy of its bytes.
//
// A field's bytes are viewed, not copied: what they point at must outlive the form. Names
// and file names are written quoted; a double quote, CR or LF in them is percent-encoded
// so that none can end the header line. Before the body is made, a boundary found in a
// field's bytes is replaced by a fresh one. Not shared between threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace community {

class MultipartForm {
public:
    struct Field {
        std::string name;
        std::optional<std::string> fileName;
        std::optional<std::string> contentType;
        std::string_view data;
    };

    MultipartForm();

    // A field without a file name or type; `value` is copied.
    void addText(std::string name, std::string value);
    // A file field; `data` is viewed (see above).
    void addFile(std::string name, std::string fileName, std::optional<std::string> contentType,
                 std::string_view data);

    const std::vector<Field>& fields() const { return fields_; }
    const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=" + boundary().
    std::string contentType() const;
    // The size of the whole body in bytes.
    uint64_t size() const;

    // The whole body.
    std::string body();
    // The body in pieces, in order; stops (false) at the first piece the sink refuses.
    using Sink = std::function<bool(std::string_view piece)>;
    bool writeTo(const Sink& sink);

private:
    std::string headerOf(const Field& field) const;
    void chooseBoundary();

    std::vector<Field> fields_;
    std::vector<std::unique_ptr<std::string>> texts_; // the copied values of addText
    std::string boundary_;
};

} // namespace community

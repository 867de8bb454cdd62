/*
 * Turns a password into Base64 text by running AES-256-CBC through OpenSSL's EVP interface.
 * encryptPassword checks the sizes of key, vector and password first, because the EVP init call
 * takes the key and vector as bare pointers without lengths. It then runs init, update and final,
 * which must keep that order, and hands the bytes to base64. A refusal logs one line and gives no
 * value.
 */
#include "GUI/CommunityClient/Encryption.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "Platform/Logger.h"

namespace community {

namespace {

// Far beyond any password; keeps the cipher's int lengths in range.
constexpr size_t kMaxPasswordBytes = 1 << 20;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::string base64(const unsigned char* bytes, size_t size) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 16 bytes reserve 4 * 6 + 1 = 25, and the resize to the returned 24
    // drops the NUL.
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
    text.resize(written < 0 ? 0 : static_cast<size_t>(written));
    return text;
}

} // namespace

std::optional<std::string> Encryption::encryptPassword(std::string_view password, std::string_view key,
                                                       std::string_view vector) {
    if (key.size() != 32 || vector.size() != 16) {
        VMR_LOG_ERROR(
            "encryptPassword: the password key must be 32 bytes and the vector 16 (given %zu and %zu)",
            key.size(), vector.size());
        return std::nullopt;
    }
    if (password.size() > kMaxPasswordBytes) {
        VMR_LOG_ERROR("encryptPassword: the password is longer than %zu bytes", kMaxPasswordBytes);
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    // PKCS#7 padding is the cipher's default: a whole number of blocks gets a full block more.
    std::vector<unsigned char> cipher(password.size() + 16);
    // Update writes whole blocks only and final puts the padded rest behind them, so the length is
    // the sum: 20 bytes give 16 + 16 = 32, within the 36 reserved.
    int written = 0, finalWritten = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(vector.data())) != 1 ||
        EVP_EncryptUpdate(context.get(), cipher.data(), &written,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          static_cast<int>(password.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &finalWritten) != 1) {
        VMR_LOG_ERROR("encryptPassword: the cipher failed");
        return std::nullopt;
    }
    return base64(cipher.data(), static_cast<size_t>(written + finalWritten));
}

} // namespace community

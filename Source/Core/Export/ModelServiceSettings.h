#pragma once
// Where the online 3D-model service and the printable texture images are reached, and the
// token that opens the service's model endpoint. They are settings, not program text:
// read from the environment when the uploader is made (tests give their own).
//
// The token travels in the "Authorization" header, so both base addresses must speak
// https; plain http is accepted only for a loopback host (127.0.0.1, localhost, [::1]),
// which never leaves the machine. The token is never logged.

#include <string>
#include <string_view>

namespace utilities {

struct ModelServiceSettings {
    // The variables read by fromEnvironment.
    static constexpr const char* kApiUrlVariable = "VELMORA_MODEL_SERVICE_URL";
    static constexpr const char* kTokenVariable = "VELMORA_MODEL_SERVICE_TOKEN";
    static constexpr const char* kPrintableTexturesVariable = "VELMORA_PRINTABLE_TEXTURES_URL";
    // The model endpoint under the API base address.
    static constexpr const char* kModelsPath = "/v3/models";

    // The service's API base address, without the endpoint's path; empty: not configured.
    std::string apiBaseUrl;
    // The access token issued by the service (32 hexadecimal digits).
    std::string token;
    // The base address of the printable texture images (the content host with its first
    // folder); ends with "/" once read.
    std::string printableTexturesUrl;

    // The three settings from the environment (unset variables give empty texts).
    static ModelServiceSettings fromEnvironment();
    // The settings with a "/" added to a printable base that lacks it.
    static ModelServiceSettings make(std::string apiBaseUrl, std::string token,
                                     std::string printableTexturesUrl);

    // The API base address + "/v3/models" (a "/" ending the base is not doubled).
    std::string modelEndpoint() const;

    // Whether a base address may carry the token: https with a host, or http to a
    // loopback host.
    static bool isAllowedBaseUrl(std::string_view url);
};

} // namespace utilities

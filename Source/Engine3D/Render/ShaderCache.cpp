#include "Engine3D/Render/ShaderCache.h"

#include "Engine3D/Render/RenderDriver.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/FileHelper.h"
#include "Platform/Logger.h"

namespace engine3D {

namespace {

ShaderCache::BinarySource gBinarySource = nullptr;

bool cacheEnabled() {
    return RenderDriver::hasExtension(RenderDriver::eShaderCache);
}

} // namespace

ShaderCache::ShaderCache() : mMessage(std::make_unique<proto::engine3D::ShaderProgramCache>()) {}

ShaderCache::~ShaderCache() = default;

ShaderCache& ShaderCache::getInstance() {
    // Never destroyed: programs may still be linked while other statics go away.
    static ShaderCache* instance = new ShaderCache();
    return *instance;
}

int ShaderCache::getEntryCount() const {
    return mMessage->binaries_size();
}

void ShaderCache::setBinarySource(BinarySource source) {
    gBinarySource = source;
}

bool ShaderCache::readDriverBinary(GLuint program, int32_t& format, std::string& binary) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return false;
    // Errors left by earlier calls are not this read's.
    for (int i = 0; i < 16; ++i)
        if (glGetError() == GL_NO_ERROR) break;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // Quirk Q6: no binary format gives a length of 0 (and an error from the read).
    if (length <= 0) return false;
    binary.assign(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    GLenum binaryFormat = 0;
    glGetProgramBinary(program, length, &written, &binaryFormat, binary.data());
    if (glGetError() != GL_NO_ERROR) return false;
    binary.resize(static_cast<std::size_t>(written));
    format = static_cast<int32_t>(binaryFormat);
    return true;
}

void ShaderCache::load(const std::string& path) {
    if (!cacheEnabled()) return;
    mPath = path;
    mMessage->clear_binaries();
    if (!platform::FileHelper::exists(path)) return;
    std::string bytes;
    if (!platform::FileHelper::loadFile(path, bytes)) return;
    VMR_LOG_DEBUG("cache file size %d", static_cast<int>(bytes.size()));
    if (bytes.size() >= kSizeLimit) {
        mMessage->clear_binaries();
        return;
    }
    if (!mMessage->ParseFromString(bytes)) {
        VMR_LOG_ERROR("Can't parse shader cache.");
        // Whatever the parser left is dropped: only whole entries are written again.
        mMessage->Clear();
        return;
    }
    if (mMessage->vendor() != RenderDriver::getVendor() ||
        mMessage->renderer() != RenderDriver::getRenderer() ||
        mMessage->version() != RenderDriver::getVersion())
        mMessage->clear_binaries();
}

void ShaderCache::save(GLuint program, const std::string& vertexSource, const std::string& fragmentSource) {
    // Without a loaded path there is no file to keep (the engine was not initialised).
    if (!cacheEnabled() || mPath.empty()) return;
    mMessage->set_vendor(RenderDriver::getVendor());
    mMessage->set_renderer(RenderDriver::getRenderer());
    mMessage->set_version(RenderDriver::getVersion());

    int32_t format = 0;
    std::string binary;
    const BinarySource source = gBinarySource ? gBinarySource : readDriverBinary;
    if (!source(program, format, binary)) return;

    proto::engine3D::CompiledProgram* entry = mMessage->add_binaries();
    entry->set_vertex_source(vertexSource);
    entry->set_fragment_source(fragmentSource);
    entry->set_format(format);
    entry->set_binary(std::move(binary));

    std::string bytes;
    if (!mMessage->SerializeToString(&bytes) || !platform::FileHelper::saveFile(mPath, bytes))
        // The blank before the colon is kept as written, tests and logs rely on it.
        VMR_LOG_ERROR("Can't save file : \"%s\"", mPath.c_str());
}

} // namespace engine3D

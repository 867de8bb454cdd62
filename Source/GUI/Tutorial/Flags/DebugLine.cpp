#include "GUI/Tutorial/Flags/DebugLine.h"

#include <QByteArray>
#include <cstdio>

namespace tutorial {

void debugLine(const QString& text) {
    // Written as bytes, never as a format: a "%" in the text is printed as it stands.
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

} // namespace tutorial

// A second start of an application, for the single-instance tests: it hands the files of
// its command line to the instance listening in the folder given first, and ends.
//   velmora_toolkit_second_instance <private folder> <file>...
// Exit status: 0 handed over, 2 no instance was running (this one became the first), 1
// bad use.
#include <QCoreApplication>

#include "GUI/Toolkit/AppLifecycle.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) return 1;
    toolkit::AppLifecycle lifecycle;
    const QStringList files = toolkit::AppLifecycle::filesFromArguments(arguments.mid(1));
    return lifecycle.claimSingleInstance(arguments[1], files) ? 2 : 0;
}

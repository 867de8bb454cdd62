#pragma once
// The file dialog the pickers and the share sheet open: pick existing files (one or
// several, by extension), or a place to save a copy. QtFileDialog is Qt's own dialog
// (never the platform's native one, which would run a loop of its own), opened with
// open(): the answer arrives through `done`, once, an empty list when the user
// cancelled. FakeFileDialog records the requests and answers when the test says so.
// Main thread.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace toolkit {

class FileDialog {
public:
    enum class Mode { OpenFile, OpenFiles, SaveFile, ChooseFolder };
    struct Request {
        Mode mode = Mode::OpenFile;
        QString title;
        QStringList extensions; // without the dot; none: every file
        QString directory;      // where it opens; "" for the last one used
        QString suggestedName;  // the name a save starts with
    };
    using Done = std::function<void(const QStringList& paths)>;

    virtual ~FileDialog() = default;
    virtual void open(QWidget* parent, const Request& request, Done done) = 0;

    // "Project (*.vmra *.VMRA)"-style filter text for the extensions.
    static QString nameFilter(const QStringList& extensions);
};

class QtFileDialog : public FileDialog {
public:
    void open(QWidget* parent, const Request& request, Done done) override;
};

class FakeFileDialog : public FileDialog {
public:
    void open(QWidget* parent, const Request& request, Done done) override;
    // Answers the last request still open; false when none is.
    bool answer(const QStringList& paths);
    bool cancel() { return answer({}); }

    std::vector<Request> requests;

private:
    std::vector<Done> open_;
};

} // namespace toolkit

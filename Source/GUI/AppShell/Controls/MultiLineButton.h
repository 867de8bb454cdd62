#pragma once
// A button whose title wraps over as many lines as it needs, word by word, centred. Its
// natural size is that of the title, and the title wraps at the button's final width, so a
// layout that gives the button a width gets back the wrapped title's height. Owned by its
// parent; main thread.

#include "GUI/Toolkit/Button.h"

namespace toolkit {
class AttributedLabel;
}

namespace shell {

class MultiLineButton : public toolkit::Button {
    Q_OBJECT
public:
    explicit MultiLineButton(QWidget* parent = nullptr);

    // The title (the button's own title slot stays empty: the label draws it).
    void setTitle(const QString& title);
    QString title() const;
    void setTitleColor(const QColor& color);
    toolkit::AttributedLabel* titleLabel() const { return label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupView();

    toolkit::AttributedLabel* label_;
};

} // namespace shell

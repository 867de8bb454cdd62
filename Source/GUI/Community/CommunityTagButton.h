#pragma once
// The colour-coded button with rounded corners that shows a community tag, a filter
// shortcut or a tab. Its style (a TagType, or none, which draws as a keyword) gives a
// background, a title colour for the normal and the selected state, and the border; the
// host selects it with setSelected().
//
// Owned by its parent; main thread.

#include <QColor>
#include <QString>
#include <optional>

#include "GUI/CommunityClient/Records/TagType.h"
#include "GUI/Toolkit/Button.h"

namespace community {

// A title with a symbol before it, in one colour.
struct TagAttributedTitle {
    QString symbol; // a symbol name; empty for none
    QString text;
    QColor color;
};

class CommunityTagButton : public toolkit::Button {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;

    explicit CommunityTagButton(QWidget* parent = nullptr);

    std::optional<TagType> type() const { return type_; }

    // A plain title for the normal state, or else an attributed one for the normal state
    // and, when given, one for the selected state; then the style's colours.
    void configure(std::optional<TagType> type, const std::optional<QString>& title,
                   const std::optional<TagAttributedTitle>& attributedTitle,
                   const std::optional<TagAttributedTitle>& selectedAttributedTitle);

private:
    void applyAttributedTitle(const TagAttributedTitle& title, State state);

    std::optional<TagType> type_;
};

} // namespace community

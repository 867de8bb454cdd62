/*
 * Gives a toolkit button the title and colours of a tag style. The order inside configure()
 * matters: titles first, then the colours of the shared style, and last the colours of an
 * attributed title, which replace the style's.
 */
#include "GUI/Community/CommunityTagButton.h"

#include "GUI/Community/SharedInterfaceValues.h"
#include "GUI/Toolkit/NamedColors.h"

namespace community {

namespace {
// The white of titles on coloured buttons.
constexpr const char* kSelectedTitleColor = "TextTertiaryColor";
} // namespace

CommunityTagButton::CommunityTagButton(QWidget* parent) : toolkit::Button(parent) {
    setCornerRadius(kCornerRadius);
}

// Sets the symbol and the text but not the colour, because configure() sets the style's title
// colours afterwards and would overwrite it.
void CommunityTagButton::applyAttributedTitle(const TagAttributedTitle& title, State state) {
    setSymbol(title.symbol, state);
    setTitle(title.text, state);
}

void CommunityTagButton::configure(std::optional<TagType> type, const std::optional<QString>& title,
                                   const std::optional<TagAttributedTitle>& attributedTitle,
                                   const std::optional<TagAttributedTitle>& selectedAttributedTitle) {
    // A plain title wins when both kinds are given, and the attributed ones are then ignored,
    // colours included. With neither, the button keeps the title it had.
    if (title) {
        setTitle(*title, State::Normal);
    } else if (attributedTitle) {
        applyAttributedTitle(*attributedTitle, State::Normal);
        if (selectedAttributedTitle) applyAttributedTitle(*selectedAttributedTitle, State::Selected);
    }
    type_ = type;

    const SharedStyle& style = sharedStyle();
    const QColor home = style.homeColor(type);
    const QColor white = toolkit::NamedColors::named(kSelectedTitleColor);
    // An empty type compares unequal to filter and so takes the other branch. A filter rests on
    // the primary background and takes the faded colour when selected; the other styles rest on
    // the faded colour and fill with the full one.
    if (type == TagType::filter) {
        setBackgroundColor(toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary),
                           State::Normal);
        setBackgroundColor(style.fadeColor(type), State::Selected);
        setTitleColor(toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary), State::Normal);
        setTitleColor(home, State::Selected);
        setTint(Qt::transparent);
    } else {
        setBackgroundColor(style.fadeColor(type), State::Normal);
        setBackgroundColor(home, State::Selected);
        setTitleColor(home, State::Normal);
        setTitleColor(white, State::Selected);
    }
    setBorder(home, kBorderWidth);

    // An attributed title carries its own colour, which wins over the style's.
    if (!title && attributedTitle) {
        setTitleColor(attributedTitle->color, State::Normal);
        if (selectedAttributedTitle) setTitleColor(selectedAttributedTitle->color, State::Selected);
    }
}

} // namespace community

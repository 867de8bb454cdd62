/*
 * Builds the labels, the bordered description editor and the two switches once, in the
 * constructor, and places them from top to bottom in layoutSubviews(). When a switch reports a
 * change, a private method reads its present state and hands it to the delegate, if there still is
 * one. The flow goes one way: the delegate's flags are not read here, so the host sets the
 * starting state through the accessors, as it does the project and surface texts.
 */
#include "GUI/Community/CommunityShareMetaView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>

#include "GUI/Community/CommunityCard.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/Texts.h"

namespace community {

namespace {

// The same key strings stand in the header as public constants, so a key has to change in both
// places.
constexpr toolkit::TextKey kDescriptionTitle{"PROJECTS_MENU_PROJECT_DESCRIPTION_LABEL"};
constexpr toolkit::TextKey kBinaryTitle{"COMMUNITY_SHARE_VMRA_TITLE"};
constexpr toolkit::TextKey kSketchfabTitle{"COMMUNITY_SHARE_SKETCHFAB_TITLE"};

constexpr double kMetaMargin = 16;
constexpr double kMetaLineHeight = 22;
constexpr double kDescriptionHeight = 110;
constexpr double kEditorBorder = 0.5;
constexpr double kSwitchWidth = 51;
constexpr double kSwitchHeight = 31;
const QColor kEditorBorderColor(0xd3, 0xd3, 0xd3); // light grey

// The label belongs to parent, which deletes it. Plain text matters because a QLabel otherwise
// guesses the format and would render a text that looks like HTML as markup.
QLabel* makeLabel(QWidget* parent, const char* name, double size, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(bold ? toolkit::Fonts::bold(size) : toolkit::Fonts::system(size));
    // A widget's palette can't be changed in place, so a copy is altered and set back.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toolkit::NamedColors::named(toolkit::NamedColors::kTextPrimary));
    label->setPalette(palette);
    return label;
}

toolkit::Switch* makeSwitch(QWidget* parent, const char* name) {
    auto* control = new toolkit::Switch(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setOnTint(toolkit::Palette::vmraMainColor().toQColor());
    control->setOffBackground(toolkit::Palette::vmraThirdColor().toQColor());
    return control;
}

} // namespace

// Members are initialised in the order of their declaration, and descriptionFrame_ has to stay
// declared before descriptionContentTextView_, which takes it as its parent.
CommunityShareMetaView::CommunityShareMetaView(QWidget* parent)
    : toolkit::CollectionReusableView(parent),
      projectTitleLabel_(makeLabel(this, "projectTitleLabel", 20, true)),
      surfaceLabel_(makeLabel(this, "surfaceLabel", 14, false)),
      descriptionTitleLabel_(makeLabel(this, "descriptionTitleLabel", 15, true)),
      descriptionFrame_(new CommunityCardContent(this)),
      descriptionContentTextView_(new QPlainTextEdit(descriptionFrame_)),
      shareProjectBinaryLabel_(makeLabel(this, "shareProjectBinaryLabel", 14, false)),
      shareProjectBinarySwitch_(makeSwitch(this, "shareProjectBinarySwitch")),
      shareSketchfabLabel_(makeLabel(this, "shareSketchfabLabel", 14, false)),
      shareSketchfabSwitch_(makeSwitch(this, "shareSketchfabSwitch")) {
    descriptionFrame_->setObjectName(QStringLiteral("descriptionFrame"));
    descriptionContentTextView_->setObjectName(QStringLiteral("descriptionContentTextView"));
    descriptionTitleLabel_->setText(toolkit::Texts::get(kDescriptionTitle));
    shareProjectBinaryLabel_->setText(toolkit::Texts::get(kBinaryTitle));
    shareSketchfabLabel_->setText(toolkit::Texts::get(kSketchfabTitle));

    descriptionFrame_->setBorder(kEditorBorderColor, kEditorBorder);
    descriptionFrame_->setBackgroundColor(
        toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
    descriptionContentTextView_->setFrameShape(QFrame::NoFrame);
    descriptionContentTextView_->setFont(toolkit::Fonts::system(14));
    // The editor and its viewport give up their own fill here, so that the background colour of
    // the frame behind them shows.
    descriptionContentTextView_->viewport()->setAutoFillBackground(false);
    descriptionContentTextView_->setStyleSheet(QStringLiteral("background: transparent;"));

    // The methods ask the switch for its state, so the lambdas need nothing from the signal. With
    // this view as the context, the connections end when it is destroyed.
    connect(shareProjectBinarySwitch_, &toolkit::Switch::valueChanged, this,
            [this] { toogleShareBinarySwitch(); });
    connect(shareSketchfabSwitch_, &toolkit::Switch::valueChanged, this,
            [this] { toogleShareSketchfabSwitch(); });
}

// The delegate is fetched anew at each change, since get() turns null once a delegate that is a
// QObject has been destroyed.
void CommunityShareMetaView::toogleShareBinarySwitch() {
    if (CommunityShareMetaViewDelegate* delegate = delegate_.get())
        delegate->setShouldUploadProjectBinary(shareProjectBinarySwitch_->isOn());
}

void CommunityShareMetaView::toogleShareSketchfabSwitch() {
    if (CommunityShareMetaViewDelegate* delegate = delegate_.get())
        delegate->setShouldUploadToSketchfab(shareSketchfabSwitch_->isOn());
}

// Walks y down the view with fixed steps: the project title at 16, the surface at 46, the
// description title at 80, the frame at 106 and the switch rows at 228 and 269. The last row ends
// at 300 whatever the view's height, so the host has to give at least that much.
void CommunityShareMetaView::layoutSubviews() {
    toolkit::CollectionReusableView::layoutSubviews();
    const double inner = std::max(0.0, width() - 2 * kMetaMargin);
    double y = kMetaMargin;
    projectTitleLabel_->setGeometry(QRectF(kMetaMargin, y, inner, 28).toRect());
    y += 30;
    surfaceLabel_->setGeometry(QRectF(kMetaMargin, y, inner, kMetaLineHeight).toRect());
    y += kMetaLineHeight + 12;
    descriptionTitleLabel_->setGeometry(QRectF(kMetaMargin, y, inner, kMetaLineHeight).toRect());
    y += kMetaLineHeight + 4;
    descriptionFrame_->setGeometry(QRectF(kMetaMargin, y, inner, kDescriptionHeight).toRect());
    // The editor is a child of the frame, so this rectangle is in the frame's coordinates and has
    // to be computed after the frame gets its size. The inset of 2 keeps the text area off the
    // border.
    descriptionContentTextView_->setGeometry(descriptionFrame_->rect().adjusted(2, 2, -2, -2));
    y += kDescriptionHeight + 12;
    // Leaves room for the switch and a gap of 8. In a view 320 wide, inner is 288 and the label
    // 229, so it ends at 245 and the switch starts at 253.
    const double labelWidth = std::max(0.0, inner - kSwitchWidth - 8);
    for (auto [label, control] : {std::pair{shareProjectBinaryLabel_, shareProjectBinarySwitch_},
                                  std::pair{shareSketchfabLabel_, shareSketchfabSwitch_}}) {
        label->setGeometry(QRectF(kMetaMargin, y, labelWidth, kSwitchHeight).toRect());
        control->setGeometry(
            QRectF(width() - kMetaMargin - kSwitchWidth, y, kSwitchWidth, kSwitchHeight).toRect());
        y += kSwitchHeight + 10;
    }
}

} // namespace community

/*
 * Shows the credits table and the licence text in one container, with just one of them visible at
 * a time. Loading the view builds the widgets, then configures them, copies the static credit
 * lists into two vectors and shows the content chosen by the type; the table callbacks then read
 * those vectors by section. The licence text is read only once the screen has appeared. A single
 * repeating timer, known by its id, scrolls that text: the licences button starts it, and reaching
 * the end, leaving the screen or destroying the controller stops it.
 */
#include "GUI/Onboarding/CreditsViewController.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPalette>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/AppShell/Navigation.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/PlatformSpecifications.h"
#include "GUI/Onboarding/CreditCell.h"
#include "GUI/Onboarding/CreditsSectionViews.h"
#include "GUI/Onboarding/CreditsTables.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/Resources.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TableView.h"
#include "GUI/Toolkit/TextView.h"
#include "GUI/Tutorial/Flags/DebugLine.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION (the project's version) must be defined for the credits"
#endif

namespace onboarding {

namespace {

// Constructed during static initialisation, so the factory is registered under kFile without any
// call from other code. Each call of the factory makes a new controller without a parent.
const toolkit::ScreenRegistry::Registration kCreditsScreen(QString::fromLatin1(CreditsViewController::kFile),
                                                           {}, []() -> toolkit::ViewController* {
                                                               return new CreditsViewController;
                                                           });

toolkit::AttributedLabel* makeCreditsLabel(QWidget* parent, const char* name, double points,
                                           bool bold = false) {
    auto* label = new toolkit::AttributedLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(bold ? toolkit::Fonts::bold(points) : toolkit::Fonts::system(points));
    label->setTextColor(Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setNumberOfLines(0);
    return label;
}

// The version code of the running core; none without a core.
std::optional<std::string> coreVersionCode() {
    bindings::Application* app = shell::AppGlobals::shared().app();
    // Without an application there is no code to show, and updateVersionLabels falls back to the
    // short version alone.
    if (!app) return std::nullopt;
    return app->getPlatformSpecifications().getVersionCode();
}

} // namespace

// The build's version is only the starting value: setShortVersion can replace it, or clear it,
// before the labels are filled in configureView.
CreditsViewController::CreditsViewController(QWidget* parent)
    : toolkit::ViewController(parent), shortVersion_(buildShortVersion()) {
    setObjectName(QString::fromLatin1(kFile));
}

CreditsViewController::~CreditsViewController() {
    // The timer's callback captures this controller, so it must not outlive it, even if the screen
    // is destroyed without having disappeared first.
    stopScrollTimer();
}

QString CreditsViewController::buildShortVersion() {
    // QStringLiteral works at compile time, so the macro has to expand to a quoted string literal,
    // not a bare number.
    return QStringLiteral(VELMORA_VERSION);
}

void CreditsViewController::setTypeName(const QString& name) {
    // Only stores the choice. The screen reads it once, in configureView, so a later change does
    // not switch what is already shown.
    if (const std::optional<AboutType> named = aboutTypeNamed(name)) type_ = *named;
}

bool CreditsViewController::isScrollTimerRunning() const {
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    // The id alone does not prove that the timer runs, as only stopScrollTimer resets it; the
    // scheduler is asked as well.
    return licencesTimer_ != 0 && scheduler && scheduler->isScheduled(licencesTimer_);
}

void CreditsViewController::viewDidLoad() {
    toolkit::ViewController::viewDidLoad();
    // The order matters: configureView uses the widgets through pointers that stay null until
    // buildViews has run.
    buildViews();
    configureView();
}

void CreditsViewController::buildViews() {
    // A child widget does not paint its own Window colour unless it fills its background, so the
    // palette below would otherwise have no visible effect.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toolkit::Palette::vmraMainColor().toQColor());
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    const int margin = static_cast<int>(kMargin);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(static_cast<int>(kSpacing));

    appNameLabel_ = makeCreditsLabel(this, "appNameLabel", kAppNameFontSize, true);
    appVersionLabel_ = makeCreditsLabel(this, "appVersionLabel", kVersionFontSize);
    column->addWidget(appNameLabel_);
    column->addWidget(appVersionLabel_);

    creditContainerView_ = new toolkit::StyledView(this);
    creditContainerView_->setObjectName(QStringLiteral("creditContainerView"));
    tableView_ = new toolkit::TableView(creditContainerView_);
    tableView_->setObjectName(QStringLiteral("tableView"));
    // The table and the text view are both pinned to the whole container and so overlap;
    // showContent keeps one of them hidden.
    toolkit::pinEdges(tableView_, creditContainerView_);
    textView_ = new toolkit::TextView(creditContainerView_);
    textView_->setObjectName(QStringLiteral("textView"));
    textView_->setAccessibleName(QStringLiteral("textView"));
    toolkit::pinEdges(textView_, creditContainerView_);
    // Created after the table and the text view, so it is stacked above both. It is not pinned:
    // viewDidLayoutSubviews centres it.
    loading_ = new toolkit::ActivityIndicator(creditContainerView_);
    loading_->setObjectName(QStringLiteral("loading"));
    loading_->setHidesWhenStopped(true);
    loading_->setColor(Qt::white);
    // The only stretch in the column, so the container takes the spare height while the labels and
    // buttons keep theirs.
    column->addWidget(creditContainerView_, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(margin);
    auto button = [this, buttons](const char* name) {
        auto* made = new toolkit::Button(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setFixedHeight(static_cast<int>(kButtonHeight));
        made->setBackgroundColor(Qt::white);
        buttons->addWidget(made, 1);
        return made;
    };
    licensesButton_ = button("licensesButton");
    creditsButton_ = button("creditsButton");
    column->addLayout(buttons);

    copyrightLabel_ = makeCreditsLabel(this, "copyrightLabel", kNoticeFontSize);
    versionLabel_ = makeCreditsLabel(this, "versionLabel", kNoticeFontSize);
    recordNumberLabel_ = makeCreditsLabel(this, "regionalRecordNumberLabel", kNoticeFontSize);
    distributorLabel_ = makeCreditsLabel(this, "regionalDistributorLabel", kNoticeFontSize);
    column->addWidget(copyrightLabel_);
    column->addWidget(versionLabel_);
    column->addWidget(recordNumberLabel_);
    column->addWidget(distributorLabel_);
}

void CreditsViewController::configureView() {
    if (inGame_) {
        shell::configureNavigationBar(*this, toolkit::Texts::get(kCreditsTitle),
                                      toolkit::Palette::vmraMainColor().toQColor(), Qt::white, false);
        shell::setDismissButton(*this, Qt::white, QString());
    }
    // Runs until viewDidAppear has tried to load the licence text.
    loading_->startAnimating();
    styleViews();

    tableView_->setRowHeight(toolkit::TableView::kAutomatic);
    tableView_->setSectionHeaderHeight(kHeaderHeight);
    tableView_->setSectionFooterHeight(kFooterHeight);
    tableView_->setAllowsSelection(false);
    QPalette tablePalette = tableView_->viewport()->palette();
    tablePalette.setColor(QPalette::Window, toolkit::Palette::vmraSecondColor().toQColor());
    // A scroll area's viewport fills with the Base role.
    tablePalette.setColor(QPalette::Base, toolkit::Palette::vmraSecondColor().toQColor());
    tableView_->viewport()->setPalette(tablePalette);
    tableView_->viewport()->setAutoFillBackground(true);
    // The identifiers registered here are the ones that cellForItem, viewForHeader and
    // viewForFooter dequeue by, so registration comes before the first reload, which loadCredits
    // makes.
    tableView_->registerCell(QString::fromLatin1(CreditCell::kIdentifier), [] { return new CreditCell; });
    tableView_->registerSupplementaryView(toolkit::CollectionView::Kind::Header,
                                          QString::fromLatin1(CreditsHeaderView::kIdentifier),
                                          [] { return new CreditsHeaderView; });
    tableView_->registerSupplementaryView(toolkit::CollectionView::Kind::Footer,
                                          QString::fromLatin1(CreditsFooterView::kIdentifier),
                                          [] { return new CreditsFooterView; });
    // Set before loadCredits, whose reload needs this object to answer for the sections and rows.
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);

    loadCredits();
    appNameLabel_->setText(toolkit::Texts::get(kAppNameTitle));
    updateVersionLabels();
    updateNoticeLabel();
    // A hidden widget takes no room in the column layout, so this label and the record number
    // below leave no gap under the version line.
    distributorLabel_->setHidden(true);
    distributorLabel_->setText(QString());
    // Shows the content without starting the timer: a screen opened on the licences stays still
    // until the licences button is touched.
    showContent(type_);

    const QColor green = toolkit::Palette::homeGreen().toQColor();
    auto dress = [green](toolkit::Button* button, toolkit::TextKey title) {
        button->setTitleColor(green);
        button->setTitle(toolkit::Texts::get(title));
        button->setAccessibleName(button->titleFor(toolkit::Button::State::Normal));
        button->setCornerRadius(kButtonCornerRadius);
        shell::addStandardShadow(*button);
    };
    dress(licensesButton_, kLicensesTitle);
    dress(creditsButton_, kCreditsTitle);
    connect(licensesButton_, &toolkit::Button::clicked, this, &CreditsViewController::licensesButtonTouched);
    connect(creditsButton_, &toolkit::Button::clicked, this, [this] { creditsButtonTouched(); });

    recordNumberLabel_->setHidden(true);
    recordNumberLabel_->setText(QString::fromLatin1(kRegionalRecordNumber));
}

void CreditsViewController::styleViews() {
    shell::addStandardShadow(*creditContainerView_);
    creditContainerView_->setCornerRadius(kCornerRadius);
    creditContainerView_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
    textView_->setBackgroundColor(toolkit::Palette::vmraSecondColor().toQColor());
    textView_->setCornerRadius(kCornerRadius);
    textView_->setTextColor(Qt::white);
    textView_->setFont(toolkit::Fonts::system(kTextFontSize, toolkit::Fonts::Weight::Semibold));
    textView_->setContentInsets(kTextInsets);
    textView_->setContentOffset(textView_->minimumContentOffset());
}

// Appends without clearing the vectors, so it is meant to run once per controller, from
// configureView; a second call would list each role twice.
void CreditsViewController::loadCredits() {
    auto fill = [](QVector<Credit>& into, const QStringList& titles, const QStringList& names) {
        // The titles decide the number of rows: a title without a name gets an empty one, and
        // names beyond the last title are dropped.
        for (qsizetype i = 0; i < titles.size(); ++i)
            into.append(Credit{titles.at(i), i < names.size() ? names.at(i) : QString()});
    };
    fill(publisherCredits_, publisherCreditTitles(), publisherCreditNames());
    fill(studioCredits_, studioCreditTitles(), studioCreditNames());
    reloadTable();
}

void CreditsViewController::updateVersionLabels() {
    // An absent or empty version leaves both labels untouched, so no bare "Version" is shown.
    if (!shortVersion_ || shortVersion_->isEmpty()) return;
    appVersionLabel_->setText(QStringLiteral("Version %1").arg(*shortVersion_));
    const std::optional<std::string> code = coreVersionCode();
    // With a short version of 2.1 and a core code of 57, say, the upper label reads "Version 2.1"
    // and this one "Version 2.1:57"; without a core both read "Version 2.1". Passing both values
    // to one arg call keeps a percent sign in the first from being taken as a place marker.
    versionLabel_->setText(
        code ? QStringLiteral("Version %1:%2").arg(*shortVersion_, QString::fromStdString(*code))
             : appVersionLabel_->text());
}

void CreditsViewController::updateNoticeLabel() {
    copyrightLabel_->setText(QString::fromUtf8(kNotice));
}

void CreditsViewController::loadText(const QString& resourceName) {
    const QString fileName = resourceName + QStringLiteral(".txt");
    // A folder set with setTextFolder is used as it stands; otherwise the resource lookup gets the
    // relative path, "GUI/licenses.txt" for the licences.
    const QString path =
        textFolder_.isEmpty()
            ? toolkit::Resources::path(QString::fromLatin1(kTextFolder) + QLatin1Char('/') + fileName)
            : textFolder_ + QLatin1Char('/') + fileName;
    if (path.isEmpty()) return;
    QFile file(path);
    // A missing file is passed over in silence, whereas one that exists but cannot be opened is
    // reported.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        tutorial::debugLine(QString::fromLatin1(kErrorPrefix) + file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding is lazy: it happens on the conversion to QString, so the result must be stored as a
    // QString before hasError is asked. With auto here, the check would run before any byte had
    // been decoded.
    const QString text = decoder.decode(bytes);
    // A decoder is used because QString::fromUtf8 would quietly replace bad bytes; here a damaged
    // file is reported and the earlier text stays.
    if (decoder.hasError()) {
        tutorial::debugLine(QString::fromLatin1(kErrorPrefix) +
                            QStringLiteral("%1 is not UTF-8 text").arg(file.fileName()));
        return;
    }
    textView_->setText(text);
}

void CreditsViewController::showContent(AboutType type) {
    const bool licences = type == AboutType::Licenses;
    setTitle(toolkit::Texts::get(licences ? kLicensesTitle : kCreditsTitle));
    tableView_->setHidden(licences);
    textView_->setHidden(!licences);
}

void CreditsViewController::licensesButtonTouched() {
    showContent(AboutType::Licenses);
    // Stopping first keeps a single timer. A second touch would otherwise overwrite the id of the
    // running one, which could then no longer be cancelled and would double the speed.
    stopScrollTimer();
    toolkit::Scheduler* scheduler = toolkit::Scheduler::instance();
    // Without a scheduler the licences are still shown; they just do not scroll by themselves.
    if (!scheduler) return;
    licencesTimer_ = scheduler->every(this, kScrollInterval, [this] { scrollTextView(); });
}

void CreditsViewController::scrollTextView() {
    const QPointF offset = textView_->contentOffset();
    textView_->setContentOffset(QPointF(offset.x(), offset.y() + kScrollStep), false);
    // The end is the offset at which the last of the text reaches the bottom: text 1000 high in a
    // view 400 high stops at 600, after about 30 seconds at 20 points a second. For text well
    // short of the view the end is negative, so the first tick stops the timer.
    const double end = textView_->contentSize().height() - textView_->height();
    if (textView_->contentOffset().y() >= end) stopScrollTimer();
}

// The target height is the negated top inset, -10 with kTextInsets, so the margin above the first
// line shows again.
void CreditsViewController::creditsButtonTouched() {
    showContent(AboutType::Credits);
    // Back to the top; the timer goes on scrolling the hidden text.
    textView_->setContentOffset(
        QPointF(textView_->minimumContentOffset().x(), -textView_->contentInsets().top()), true);
}

void CreditsViewController::stopScrollTimer() {
    // Id 0 stands for no timer, which lets the button, the scroll step, the disappearance and the
    // destructor all call this without checking first.
    if (licencesTimer_ == 0) return;
    if (toolkit::Scheduler* scheduler = toolkit::Scheduler::instance()) scheduler->cancel(licencesTimer_);
    licencesTimer_ = 0;
}

void CreditsViewController::reloadTable() {
    // Recorded before the reload, so that a layout pass caused by the reload finds the width
    // unchanged and does not start another one.
    reloadedWidth_ = tableView_->width();
    tableView_->reloadData();
}

void CreditsViewController::viewDidAppear(bool animated) {
    toolkit::ViewController::viewDidAppear(animated);
    reloadTable();
    // The read is synchronous, so the indicator can stop on the next line, whether or not any text
    // was loaded.
    loadText(QString::fromLatin1(kLicensesResource));
    loading_->stopAnimating();
}

void CreditsViewController::viewDidLayoutSubviews() {
    toolkit::ViewController::viewDidLayoutSubviews();
    // Layout may come before the views are built, hence the null checks. The container is created
    // before the indicator, so testing the indicator covers both. A container 300 wide and an
    // indicator 20 wide give x 140.
    if (loading_)
        loading_->move((creditContainerView_->width() - loading_->width()) / 2,
                       (creditContainerView_->height() - loading_->height()) / 2);
    // A reload lays the table out again: only a new width needs one (rows fit their width).
    if (tableView_ && tableView_->width() != reloadedWidth_) reloadTable();
}

void CreditsViewController::viewWillDisappear(bool animated) {
    toolkit::ViewController::viewWillDisappear(animated);
    // Nothing restarts the timer when the screen returns; that takes another touch of the licences
    // button.
    stopScrollTimer();
}

void CreditsViewController::viewWillTransitionToSize(const QSizeF& size) {
    toolkit::ViewController::viewWillTransitionToSize(size);
    // Whatever the setting was before, scrolling is enabled when this ends.
    textView_->setScrollEnabled(false);
    textView_->setScrollEnabled(true);
}

int CreditsViewController::numberOfSections(toolkit::CollectionView&) {
    return static_cast<int>(creditsSectionTitles().size());
}

int CreditsViewController::numberOfItems(toolkit::CollectionView&, int section) {
    if (section == 0) return static_cast<int>(publisherCredits_.size());
    if (section == 1) return static_cast<int>(studioCredits_.size());
    return 0;
}

toolkit::CollectionViewCell* CreditsViewController::cellForItem(toolkit::CollectionView& view,
                                                                const toolkit::IndexPath& path) {
    auto* cell = view.dequeueCell<CreditCell>(QString::fromLatin1(CreditCell::kIdentifier), path);
    // The table gets a plain blank cell, not null, if no credit cell could be dequeued.
    if (!cell) return new toolkit::TableViewCell;
    const QVector<Credit>* credits = path.section == 0   ? &publisherCredits_
                                     : path.section == 1 ? &studioCredits_
                                                         : nullptr;
    // The null test comes first, because a section other than 0 or 1 has no list to measure.
    const bool known = credits && path.row() >= 0 && path.row() < credits->size();
    // Cells are pooled, so both labels are written on each call, even with empty text; otherwise a
    // reused cell would keep its former row's words. Section 1, row 0 gives "Interface" with the
    // three lines that start with Qt 6.
    cell->titleLabel()->setText(known ? credits->at(path.row()).title : QString());
    cell->nameLabel()->setText(known ? credits->at(path.row()).name : QString());
    cell->setSelectionStyle(toolkit::TableViewCell::SelectionStyle::None);
    return cell;
}

double CreditsViewController::heightForRow(toolkit::TableView&, const toolkit::IndexPath&) {
    // Names run from one to three lines, so a fixed height would not suit all rows.
    return toolkit::TableView::kAutomatic;
}

double CreditsViewController::heightForHeader(toolkit::TableView&, int) {
    // The same constant as the table-wide height set in configureView, so changing it keeps the
    // two in step.
    return kHeaderHeight;
}

double CreditsViewController::heightForFooter(toolkit::TableView&, int) {
    return kFooterHeight;
}

toolkit::CollectionReusableView* CreditsViewController::viewForHeader(toolkit::TableView& view, int section) {
    auto* header = qobject_cast<CreditsHeaderView*>(view.dequeueSupplementaryView(
        toolkit::CollectionView::Kind::Header, QString::fromLatin1(CreditsHeaderView::kIdentifier),
        toolkit::IndexPath{section, 0}));
    if (!header) return nullptr;
    const QStringList& titles = creditsSectionTitles();
    // Set on each call because headers are reused as well; an index outside the titles clears the
    // text left from another section.
    header->setTitle(section >= 0 && section < titles.size() ? titles.at(section) : QString());
    return header;
}

toolkit::CollectionReusableView* CreditsViewController::viewForFooter(toolkit::TableView& view, int section) {
    // The footer holds nothing that depends on its section, so it is returned just as it was
    // dequeued.
    return view.dequeueSupplementaryView(toolkit::CollectionView::Kind::Footer,
                                         QString::fromLatin1(CreditsFooterView::kIdentifier),
                                         toolkit::IndexPath{section, 0});
}

} // namespace onboarding

#pragma once
// The credits screen: either the credits (a two-section table: the Velmora project's roles,
// then the open-source libraries and fonts the program is built with) or the licence text
// (Data/GUI/licenses.txt, read as UTF-8 at every appearance), with the application's name,
// its version and a notice line. Two buttons switch between them; the licences button also
// scrolls the text by itself, one point every 0.05 s, until its end. The screen's title
// follows what it shows.
//
// Registered as kFile. The about menu sets the "type" property ("credits" or "licenses")
// and pushes it; the editor sets "isInGame" and presents it in a navigation stack of its
// own, whose bar it then dresses in the main colour with a white close button. Both are
// set before the view loads. Main thread.

#include <QMarginsF>
#include <QString>
#include <QVector>
#include <optional>

#include "GUI/Onboarding/AboutType.h"
#include "GUI/Onboarding/Credit.h"
#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class ActivityIndicator;
class AttributedLabel;
class Button;
class StyledView;
class TableView;
class TextView;
} // namespace toolkit

namespace onboarding {

class CreditsViewController : public toolkit::ViewController,
                              public toolkit::TableViewDataSource,
                              public toolkit::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString type READ typeName WRITE setTypeName)
    Q_PROPERTY(bool isInGame READ isInGame WRITE setInGame)
public:
    static constexpr const char* kFile = "CreditsViewController";
    static constexpr toolkit::TextKey kCreditsTitle{"MAIN_MENU_CREDITS_BUTTON"};
    static constexpr toolkit::TextKey kLicensesTitle{"MAIN_MENU_LICENSES_BUTTON"};
    static constexpr toolkit::TextKey kAppNameTitle{"CREDITS_APP_NAME_TITLE_LABEL"};
    // The licence text: Data/GUI/<name>.txt.
    static constexpr const char* kLicensesResource = "licenses";
    static constexpr const char* kTextFolder = "GUI";
    static constexpr const char* kErrorPrefix = "Error - ";
    // The line under the version: ours, not translated.
    static constexpr const char* kNotice =
        "Velmora is made by the Velmora project and built on open-source software: see Licences.";
    // This edition has no regional registration; the label stays hidden and empty.
    static constexpr const char* kRegionalRecordNumber = "";

    static constexpr double kScrollInterval = 0.05;
    static constexpr double kScrollStep = 1;
    static constexpr double kHeaderHeight = 100;
    static constexpr double kFooterHeight = 70;
    static constexpr double kHeaderLabelInset = 16;
    static constexpr double kHeaderFontSize = 25;
    static constexpr double kCornerRadius = 9;
    static constexpr double kButtonCornerRadius = 5;
    static constexpr double kTextFontSize = 16;
    static constexpr QMarginsF kTextInsets{5, 10, 5, 10};
    static constexpr double kMargin = 16;
    static constexpr double kSpacing = 8;
    static constexpr double kButtonHeight = 44;
    static constexpr double kAppNameFontSize = 22;
    static constexpr double kVersionFontSize = 15;
    static constexpr double kNoticeFontSize = 13;

    explicit CreditsViewController(QWidget* parent = nullptr);
    ~CreditsViewController() override;

    AboutType type() const { return type_; }
    void setType(AboutType type) { type_ = type; }
    QString typeName() const { return aboutTypeName(type_); }
    // A text naming no type leaves the type as it is.
    void setTypeName(const QString& name);
    bool isInGame() const { return inGame_; }
    void setInGame(bool inGame) { inGame_ = inGame; }

    // The build's short version ("x" of "Version x"), unless set for this screen; none
    // leaves the version labels as they are.
    static QString buildShortVersion();
    void setShortVersion(std::optional<QString> version) { shortVersion_ = std::move(version); }
    // Where the licence text is looked up (the data folder's GUI folder unless set).
    void setTextFolder(const QString& folder) { textFolder_ = folder; }

    const QVector<Credit>& publisherCredits() const { return publisherCredits_; }
    const QVector<Credit>& studioCredits() const { return studioCredits_; }
    bool isScrollTimerRunning() const;

    // Outlets.
    toolkit::StyledView* creditContainerView() const { return creditContainerView_; }
    toolkit::TextView* textView() const { return textView_; }
    toolkit::TableView* tableView() const { return tableView_; }
    toolkit::AttributedLabel* versionLabel() const { return versionLabel_; }
    toolkit::Button* licensesButton() const { return licensesButton_; }
    toolkit::Button* creditsButton() const { return creditsButton_; }
    toolkit::AttributedLabel* regionalRecordNumberLabel() const { return recordNumberLabel_; }
    toolkit::AttributedLabel* regionalDistributorLabel() const { return distributorLabel_; }
    toolkit::AttributedLabel* appNameLabel() const { return appNameLabel_; }
    toolkit::AttributedLabel* appVersionLabel() const { return appVersionLabel_; }
    toolkit::AttributedLabel* copyrightLabel() const { return copyrightLabel_; }
    toolkit::ActivityIndicator* loading() const { return loading_; }

    virtual void configureView();
    virtual void updateVersionLabels();
    virtual void updateNoticeLabel();
    virtual void loadCredits();
    virtual void styleViews();
    // The text of <folder>/<name>.txt, as UTF-8, in the text view; nothing without the
    // file, a debug line (and the text as it was) when it cannot be read.
    virtual void loadText(const QString& resourceName);
    virtual void scrollTextView();
    virtual void showContent(AboutType type);
    virtual void creditsButtonTouched();
    void licensesButtonTouched();

    // Table.
    int numberOfSections(toolkit::CollectionView& view) override;
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    double heightForRow(toolkit::TableView& view, const toolkit::IndexPath& path) override;
    double heightForHeader(toolkit::TableView& view, int section) override;
    double heightForFooter(toolkit::TableView& view, int section) override;
    toolkit::CollectionReusableView* viewForHeader(toolkit::TableView& view, int section) override;
    toolkit::CollectionReusableView* viewForFooter(toolkit::TableView& view, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size) override;

private:
    void buildViews();
    void reloadTable();
    void stopScrollTimer();

    AboutType type_ = AboutType::Credits;
    bool inGame_ = false;
    std::optional<QString> shortVersion_;
    QString textFolder_;
    QVector<Credit> publisherCredits_;
    QVector<Credit> studioCredits_;
    toolkit::Scheduler::TimerId licencesTimer_ = 0;
    // The table's width at its last reload (-1: none yet).
    int reloadedWidth_ = -1;

    toolkit::StyledView* creditContainerView_ = nullptr;
    toolkit::TextView* textView_ = nullptr;
    toolkit::TableView* tableView_ = nullptr;
    toolkit::AttributedLabel* versionLabel_ = nullptr;
    toolkit::Button* licensesButton_ = nullptr;
    toolkit::AttributedLabel* recordNumberLabel_ = nullptr;
    toolkit::Button* creditsButton_ = nullptr;
    toolkit::AttributedLabel* appNameLabel_ = nullptr;
    toolkit::AttributedLabel* appVersionLabel_ = nullptr;
    toolkit::AttributedLabel* copyrightLabel_ = nullptr;
    toolkit::AttributedLabel* distributorLabel_ = nullptr;
    toolkit::ActivityIndicator* loading_ = nullptr;
};

} // namespace onboarding

#pragma once
// The about screen's table: five fixed rows (privacy policy, legal terms, licences,
// credits, support mail) under one section titled like the screen, each with a black
// chevron. The two legal pages open in the web screen, the licences and the credits in
// the credits screen (both pushed, full screen, cross-dissolve), and the support row
// hands a prepared mail to the desktop mail client.
//
// The five cells are the table's own (made from its cell pool); the outlets only watch
// them. The mail composer is the desktop's unless one is set (tests set a fake); it is
// not owned. Owned by the about screen, as its child. Main thread.

#include <QDateTime>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "GUI/Toolkit/TableViewCell.h"
#include "GUI/Toolkit/TableViewDataSource.h"
#include "GUI/Toolkit/TableViewDelegate.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace toolkit {
class MailComposer;
class TableView;
} // namespace toolkit

namespace shell {

enum class LegalPage;

class AboutTableViewController : public toolkit::ViewController,
                                 public toolkit::TableViewDataSource,
                                 public toolkit::TableViewDelegate {
    Q_OBJECT

public:
    enum Row { PrivacyPolicyRow = 0, TermsRow, LicensesRow, CreditsRow, SupportRow, RowCount };

    static constexpr toolkit::TextKey kSectionTitle{"PROFILE_EDIT_ABOUT_LABEL_TEXT"};
    static constexpr std::array<toolkit::TextKey, RowCount> kRowTitles{
        toolkit::TextKey{"PROFILE_SIGN_PRIVACY_POLICY_BUTTON_TITLE"},
        toolkit::TextKey{"PROFILE_SIGN_TERMS_BUTTON_TITLE"}, toolkit::TextKey{"MAIN_MENU_LICENSES_BUTTON"},
        toolkit::TextKey{"MAIN_MENU_CREDITS_BUTTON"}, toolkit::TextKey{"SHARE_MAIL_SUPPORT"}};
    static constexpr const char* kCellIdentifier = "AboutCell";
    static constexpr toolkit::TextKey kLanguageKey{"lang_id"};
    // The credits screen, by name, and the property that says what it shows.
    static constexpr const char* kCreditsFile = "CreditsViewController";
    static constexpr const char* kCreditsClass = "onboarding::CreditsViewController";
    static constexpr const char* kCreditsTypeProperty = "type";
    static constexpr const char* kCreditsType = "credits";
    static constexpr const char* kLicensesType = "licenses";
    // The console line when no mail client can take the mail.
    static constexpr const char* kNoMailLog = "Mail services are not available";
    static constexpr toolkit::TextKey kErrorTitle{"TEXT_ERROR"};
    static constexpr toolkit::TextKey kNoMailMessage{"MAIL_ERROR_NOT_CONFIGURED"};
    static constexpr toolkit::TextKey kDoneButton{"PROJECT_MENU_DONE_BUTTON"};
    static constexpr toolkit::TextKey kComposerErrorTitle{"CLOUD_PROJECT_DO_NOT_EXIST_TITLE"};

    explicit AboutTableViewController(QWidget* parent = nullptr);
    ~AboutTableViewController() override;

    // The cells of the five rows; null until the table made them.
    toolkit::TableViewCell* privacyPolicyCell() const { return cells_[PrivacyPolicyRow]; }
    toolkit::TableViewCell* termsCell() const { return cells_[TermsRow]; }
    toolkit::TableViewCell* licensesCell() const { return cells_[LicensesRow]; }
    toolkit::TableViewCell* creditsCell() const { return cells_[CreditsRow]; }
    toolkit::TableViewCell* supportCell() const { return cells_[SupportRow]; }
    toolkit::TableView* tableView() const { return tableView_; }

    void setupCellTitles();
    void tintDisclosureIndicators();
    void openLegalTerms();
    void openPrivacyPolicy();
    // `type` is kCreditsType or kLicensesType.
    void openCredits(const char* type);
    void sendSupportMail();

    // Not owned; null returns to the desktop's composer.
    void setMailComposer(toolkit::MailComposer* composer) { composer_ = composer; }
    // The date the support mail gives; the current time unless set.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // TableViewDataSource / TableViewDelegate.
    int numberOfItems(toolkit::CollectionView& view, int section) override;
    toolkit::CollectionViewCell* cellForItem(toolkit::CollectionView& view,
                                             const toolkit::IndexPath& path) override;
    QString titleForHeader(toolkit::TableView& view, int section) override;
    void didSelectItem(toolkit::CollectionView& view, const toolkit::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void openPage(LegalPage page);
    void pushFullScreen(toolkit::ViewController* screen);
    toolkit::MailComposer& mailComposer();

    QPointer<toolkit::TableView> tableView_;
    std::array<QPointer<toolkit::TableViewCell>, RowCount> cells_;
    toolkit::MailComposer* composer_ = nullptr;
    std::unique_ptr<toolkit::MailComposer> ownComposer_;
    std::function<QDateTime()> clock_;
};

} // namespace shell

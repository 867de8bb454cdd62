#pragma once
// The head of the share form's first section: the project's name and its surface and
// rooms (set by the form), the description editor, and two switches: upload the project
// file, and upload to the online 3D-model service. A switch the user flips sets the
// matching flag of the delegate (the form); without a delegate only the switch changes.
// Owned by its collection view; main thread.

#include "GUI/Community/DelegatePointer.h"
#include "GUI/Toolkit/CollectionReusableView.h"

class QLabel;
class QPlainTextEdit;

namespace toolkit {
class Switch;
}

namespace community {

class CommunityCardContent;

class CommunityShareMetaViewDelegate {
public:
    virtual ~CommunityShareMetaViewDelegate() = default;
    virtual bool shouldUploadProjectBinary() const { return false; }
    virtual void setShouldUploadProjectBinary(bool should) { (void)should; }
    virtual bool shouldUploadToSketchfab() const { return false; }
    virtual void setShouldUploadToSketchfab(bool should) { (void)should; }
};

class CommunityShareMetaView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityShareMetaView";
    static constexpr const char* kDescriptionTitleKey = "PROJECTS_MENU_PROJECT_DESCRIPTION_LABEL";
    static constexpr const char* kBinaryTitleKey = "COMMUNITY_SHARE_VMRA_TITLE";
    static constexpr const char* kSketchfabTitleKey = "COMMUNITY_SHARE_SKETCHFAB_TITLE";

    explicit CommunityShareMetaView(QWidget* parent = nullptr);

    QLabel* projectTitleLabel() const { return projectTitleLabel_; }
    QLabel* surfaceLabel() const { return surfaceLabel_; }
    QLabel* descriptionTitleLabel() const { return descriptionTitleLabel_; }
    // The editor's rounded, bordered frame; the editor fills it.
    CommunityCardContent* descriptionFrame() const { return descriptionFrame_; }
    QPlainTextEdit* descriptionContentTextView() const { return descriptionContentTextView_; }
    QLabel* shareProjectBinaryLabel() const { return shareProjectBinaryLabel_; }
    toolkit::Switch* shareProjectBinarySwitch() const { return shareProjectBinarySwitch_; }
    QLabel* shareSketchfabLabel() const { return shareSketchfabLabel_; }
    toolkit::Switch* shareSketchfabSwitch() const { return shareSketchfabSwitch_; }

    CommunityShareMetaViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CommunityShareMetaViewDelegate* delegate) { delegate_ = delegate; }

    void layoutSubviews() override;

private:
    void toogleShareBinarySwitch();
    void toogleShareSketchfabSwitch();

    QLabel* projectTitleLabel_;
    QLabel* surfaceLabel_;
    QLabel* descriptionTitleLabel_;
    CommunityCardContent* descriptionFrame_;
    QPlainTextEdit* descriptionContentTextView_;
    QLabel* shareProjectBinaryLabel_;
    toolkit::Switch* shareProjectBinarySwitch_;
    QLabel* shareSketchfabLabel_;
    toolkit::Switch* shareSketchfabSwitch_;
    DelegatePointer<CommunityShareMetaViewDelegate> delegate_;
};

} // namespace community

#pragma once
// A header of two lines, a title and a subtitle, for a share form section; no screen
// shows it at present. The texts are plain. Owned by its collection view; main thread.

#include "GUI/Toolkit/CollectionReusableView.h"

class QLabel;

namespace community {

class CommunityShareHeaderView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityShareHeaderView";

    explicit CommunityShareHeaderView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subTitleLabel() const { return subTitleLabel_; }

    void layoutSubviews() override;

private:
    QLabel* titleLabel_;
    QLabel* subTitleLabel_;
};

} // namespace community

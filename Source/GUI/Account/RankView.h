#pragma once
// A small rank card: a panel built in code under the name "RankView" (a rank badge and
// its title on a plain card), fitted once to the card's bounds at creation, with rounded
// corners that clip it, and a soft drop shadow that the card casts around it (the card
// itself does not clip, so the shadow shows). It holds no rank data; no screen creates it
// yet. Owned by its parent; main thread.

#include <QWidget>

#include "GUI/Toolkit/Texts.h"

namespace toolkit {
class StyledView;
}

namespace account {

class RankView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kContentName = "RankView";
    static constexpr double kCornerRadius = 5;
    static constexpr const char* kBadgeImage = "badge_01_apprenti";
    static constexpr toolkit::TextKey kRankTitle{"FIRST_RANK_APPRENTI_TITLE"};

    explicit RankView(QWidget* parent = nullptr);
    RankView(const QRect& frame, QWidget* parent = nullptr);
    ~RankView() override;

    // The content panel; null only before set-up.
    QWidget* view() const { return view_; }

private:
    void setUpContentView();
    static toolkit::StyledView* loadContentView();

    QWidget* view_ = nullptr;
};

} // namespace account

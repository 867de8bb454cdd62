#pragma once
// What a collection view shows and reuses: the base of its cells, headers and footers. A
// view leaves the screen into its collection view's reuse pool and comes back for another
// item; before that, prepareForReuse() clears what belonged to the previous item.
//
// Each reuse gives the view a new token. Work a view starts for its item and that ends
// later (an image loading) keeps the token it started under and applies its result only
// while isCurrent(token): a view reused meanwhile shows another item, which the late
// result must not overwrite.
//
// Owned by its collection view (a child of its viewport); main thread.

#include <QString>
#include <cstdint>

#include "GUI/Toolkit/IndexPath.h"
#include "GUI/Toolkit/StyledView.h"

namespace toolkit {

class CollectionReusableView : public StyledView {
    Q_OBJECT
public:
    using Token = std::uint64_t;

    explicit CollectionReusableView(QWidget* parent = nullptr);

    // The identifier of the pool it goes back to; empty for a view made outside a pool,
    // which is deleted when it leaves the screen.
    const QString& reuseIdentifier() const { return reuseIdentifier_; }
    // The item (or, for a header or footer, the section) it shows now.
    IndexPath indexPath() const { return indexPath_; }

    Token token() const { return token_; }
    bool isCurrent(Token token) const { return token == token_; }

    // Used by the collection view: a new token, then prepareForReuse(); the item shown.
    void beginReuse();
    void setIndexPath(const IndexPath& path) { indexPath_ = path; }
    void setReuseIdentifier(const QString& identifier) { reuseIdentifier_ = identifier; }

protected:
    // Clears what the previous item left (the base puts the alpha back to 1).
    virtual void prepareForReuse();

private:
    QString reuseIdentifier_;
    IndexPath indexPath_;
    Token token_ = 1;
};

} // namespace toolkit

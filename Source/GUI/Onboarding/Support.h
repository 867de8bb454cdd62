#pragma once
// The model of a help entry as a cell of the help grid shows it: a picture, a title and,
// for entries that have them, a description and a count of tips, and whether the entry
// is a video. Help is the entry the help screen makes for each topic of its grid: only
// the picture and the title set, and not a video. Plain values; main thread.

#include <QImage>
#include <QString>
#include <optional>

namespace onboarding {

class Support {
public:
    Support() = default;
    Support(std::optional<QImage> image, std::optional<QString> title,
            std::optional<QString> description = {}, std::optional<int> tips = {}, bool isVideo = false)
        : image(std::move(image)), title(std::move(title)), description(std::move(description)), tips(tips),
          isVideo(isVideo) {}
    Support(const Support&) = default;
    Support(Support&&) = default;
    Support& operator=(const Support&) = default;
    Support& operator=(Support&&) = default;
    virtual ~Support() = default;

    std::optional<QImage> image;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<int> tips;
    bool isVideo = false;
};

class Help : public Support {
public:
    Help() = default;
    Help(std::optional<QImage> image, std::optional<QString> title)
        : Support(std::move(image), std::move(title)) {}
};

} // namespace onboarding

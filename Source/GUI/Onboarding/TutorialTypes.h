#pragma once
// The small enumerations of a tutorial step's card and bot, shared by the tutorial
// manager, the mask, the card and the bot. Plain values, in this order.

namespace onboarding {

// How a step's card looks: which of its texts, image and expand button it shows, and in
// which colours and fonts (TutorialCard::applyCardType and configure).
enum class CardType { Main, Action, Full, Gif, Okay, Comment, Next, Bot, Error, End };

// The card closed to nothing, at its normal size, or enlarged.
enum class CardSize { Small, Normal, Big };

// The badge the tutorial bot wears.
enum class BotType { Normal, Play, Info, StepOut, Error };

// The side of the screen the bot stands on.
enum class BotSide { Left, Right };

} // namespace onboarding

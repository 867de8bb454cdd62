#pragma once
// The mode of the sign-in screen and of the views it hosts: creating an account or
// logging in to one. The values are those the screens that open the sign-in screen set.

namespace account {

enum class SignType : int { signUp = 0, logIn = 1 };

} // namespace account

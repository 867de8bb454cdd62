/*
 * Makes account records through factories that start from an empty record and set just their own
 * fields, and passes both reading and writing through one shared list of keys. The factories that
 * take a password all go through passwordDigest(), so the digest is defined in one place. A new
 * field needs a member and a line in the shared list; if the full record is to carry it, it also
 * needs a place in AccountFields and a copy in account().
 */
#include "GUI/CommunityClient/ProfileUser.h"

#include "GUI/CommunityClient/Md5.h"

namespace community {

std::string ProfileUser::passwordDigest(std::string_view password, std::string_view salt) {
    // The salt comes first and nothing separates the two: salt "ab" and password "cd" give the
    // digest of "abcd". Another order or a separator would change the digest of every password.
    std::string salted(salt);
    salted += password;
    return md5Hex(salted);
}

ProfileUser ProfileUser::account(const AccountFields& fields, std::string_view password,
                                 std::string_view salt) {
    // Optionals are copied as they are, so a field left unset in `fields` stays unset here.
    // passcrypte is set in every case: an empty password gives the digest of the salt alone.
    ProfileUser user;
    user.login = fields.login;
    user.email = fields.email;
    user.passcrypte = passwordDigest(password, salt);
    user.nom = fields.nom;
    user.prenom = fields.prenom;
    user.gender = fields.gender;
    user.ddn = fields.ddn;
    user.country = fields.country;
    user.activity = fields.activity;
    user.appLang = fields.appLang;
    user.points = fields.points;
    // Copied as given; it is not derived from `password`.
    user.pass = fields.pass;
    user.actif = fields.actif;
    user.facebookId = fields.facebookId;
    user.appleSigninSubject = fields.appleSigninSubject;
    return user;
}

ProfileUser ProfileUser::withLogin(std::string login) {
    ProfileUser user;
    // An empty string still counts as set, because the optional then holds a value; the same goes
    // for the other one-field factories that take text.
    user.login = std::move(login);
    return user;
}

ProfileUser ProfileUser::withEmail(std::string email) {
    ProfileUser user;
    user.email = std::move(email);
    return user;
}

ProfileUser ProfileUser::withPassword(std::string_view password, std::string_view salt) {
    ProfileUser user;
    // The digest is a new string, so the record keeps no view of the password or the salt.
    user.passcrypte = passwordDigest(password, salt);
    return user;
}

ProfileUser ProfileUser::withNom(std::string nom) {
    ProfileUser user;
    user.nom = std::move(nom);
    return user;
}

ProfileUser ProfileUser::withPrenom(std::string prenom) {
    ProfileUser user;
    user.prenom = std::move(prenom);
    return user;
}

ProfileUser ProfileUser::withGender(std::string gender) {
    ProfileUser user;
    user.gender = std::move(gender);
    return user;
}

ProfileUser ProfileUser::withDdn(std::string ddn) {
    ProfileUser user;
    user.ddn = std::move(ddn);
    return user;
}

ProfileUser ProfileUser::withCountry(std::string country) {
    ProfileUser user;
    user.country = std::move(country);
    return user;
}

ProfileUser ProfileUser::withActivity(int64_t activity) {
    ProfileUser user;
    // Zero is a value like any other here and differs from an absent activity.
    user.activity = activity;
    return user;
}

ProfileUser ProfileUser::withAvatar(std::string avatar) {
    ProfileUser user;
    user.avatar = std::move(avatar);
    return user;
}

ProfileUser ProfileUser::withLoginAndPassword(std::string login, std::string_view password,
                                              std::string_view salt) {
    ProfileUser user;
    // Both fields go into one record, so a single body carries the login together with its digest.
    user.login = std::move(login);
    user.passcrypte = passwordDigest(password, salt);
    return user;
}

namespace {

// The record's keys in the service's order, read or written alike: `io` is a
// JsonObjectReader (and `user` mutable) or a JsonObjectWriter.
template <class Io, class User> void profileUserFields(Io& io, User& user) {
    // Each key is paired with its member once, for both directions, so reading and writing cannot
    // drift apart. The reader and the writer must therefore offer text() and integer() callable in
    // the same way.
    io.text("login", user.login);
    io.text("email", user.email);
    io.text("passcrypte", user.passcrypte);
    io.text("nom", user.nom);
    io.text("prenom", user.prenom);
    io.text("avatar", user.avatar);
    io.text("gender", user.gender);
    io.text("ddn", user.ddn);
    io.text("country", user.country);
    io.integer("activity", user.activity);
    io.text("appLang", user.appLang);
    io.integer("points", user.points);
    io.text("pass", user.pass);
    io.integer("actif", user.actif);
    io.text("facebookId", user.facebookId);
    io.text("appleSigninSubject", user.appleSigninSubject);
}

} // namespace

void ProfileUser::read(JsonObjectReader& reader) {
    // `*this` is mutable here, so the reader can fill the members.
    profileUserFields(reader, *this);
}

void ProfileUser::write(JsonObjectWriter& writer) const {
    // In a const method User is deduced as const ProfileUser, so the shared list cannot change the
    // record while it is written.
    profileUserFields(writer, *this);
}

} // namespace community

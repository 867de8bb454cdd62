#include "GUI/CommunityClient/ProfileUser.h"

#include "GUI/CommunityClient/Md5.h"

namespace community {

std::string ProfileUser::passwordDigest(std::string_view password, std::string_view salt) {
    std::string salted(salt);
    salted += password;
    return md5Hex(salted);
}

ProfileUser ProfileUser::account(const AccountFields& fields, std::string_view password,
                                 std::string_view salt) {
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
    user.pass = fields.pass;
    user.actif = fields.actif;
    user.facebookId = fields.facebookId;
    user.appleSigninSubject = fields.appleSigninSubject;
    return user;
}

ProfileUser ProfileUser::withLogin(std::string login) {
    ProfileUser user;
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
    user.login = std::move(login);
    user.passcrypte = passwordDigest(password, salt);
    return user;
}

void ProfileUser::read(JsonObjectReader& reader) {
    reader.text("login", login);
    reader.text("email", email);
    reader.text("passcrypte", passcrypte);
    reader.text("nom", nom);
    reader.text("prenom", prenom);
    reader.text("avatar", avatar);
    reader.text("gender", gender);
    reader.text("ddn", ddn);
    reader.text("country", country);
    reader.integer("activity", activity);
    reader.text("appLang", appLang);
    reader.integer("points", points);
    reader.text("pass", pass);
    reader.integer("actif", actif);
    reader.text("facebookId", facebookId);
    reader.text("appleSigninSubject", appleSigninSubject);
}

void ProfileUser::write(JsonObjectWriter& writer) const {
    writer.text("login", login);
    writer.text("email", email);
    writer.text("passcrypte", passcrypte);
    writer.text("nom", nom);
    writer.text("prenom", prenom);
    writer.text("avatar", avatar);
    writer.text("gender", gender);
    writer.text("ddn", ddn);
    writer.text("country", country);
    writer.integer("activity", activity);
    writer.text("appLang", appLang);
    writer.integer("points", points);
    writer.text("pass", pass);
    writer.integer("actif", actif);
    writer.text("facebookId", facebookId);
    writer.text("appleSigninSubject", appleSigninSubject);
}

} // namespace community

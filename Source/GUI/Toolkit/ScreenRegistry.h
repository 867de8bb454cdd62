#pragma once
// Screens by the name of their layout file ("ProjectsViewController") and an identifier
// within it (empty: the file's first screen), each made by a factory; and the samples of
// the screenshot harness.
//
// A screen folder registers its screens and samples with a static Registration object in
// one of its files; the application and the harness link the folders whole, so every
// registration runs before main(). instantiate() answers null for a name nobody
// registered, and instantiateAs<T>() also when the screen made is not a T (the class is
// compared with its namespace): callers then do nothing.
//
// Main thread (registration happens during static initialisation, before any thread).

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "GUI/Toolkit/ViewController.h"

namespace toolkit {

class Window;

class ScreenRegistry {
public:
    using Factory = std::function<ViewController*()>;

    enum Profile { Phone = 1, Tablet = 2, Desktop = 4, AllProfiles = 7 };
    struct Sample {
        QString name;
        // Builds the screen on fake data in the window given (sized for the profile):
        // sets its root, may present, push and show overlays.
        std::function<void(Window&)> build;
        int profiles = AllProfiles;
        bool needsGl = false;
    };

    static void registerScreen(const QString& file, const QString& identifier, Factory factory);
    static bool contains(const QString& file, const QString& identifier = {});
    // A new screen (the caller owns it), or null when none is registered under the names.
    static ViewController* instantiate(const QString& file, const QString& identifier = {});
    template <typename T> static T* instantiateAs(const QString& file, const QString& identifier = {});

    static void registerSample(const QString& name, std::function<void(Window&)> build,
                               int profiles = AllProfiles, bool needsGl = false);
    static const std::vector<Sample>& samples();

    // Registers at static initialisation: `static const ScreenRegistry::Registration r(...)`.
    struct Registration {
        Registration(const QString& file, const QString& identifier, Factory factory) {
            registerScreen(file, identifier, std::move(factory));
        }
    };
    struct SampleRegistration {
        SampleRegistration(const QString& name, std::function<void(Window&)> build,
                           int profiles = AllProfiles, bool needsGl = false) {
            registerSample(name, std::move(build), profiles, needsGl);
        }
    };
};

template <typename T> T* ScreenRegistry::instantiateAs(const QString& file, const QString& identifier) {
    ViewController* screen = instantiate(file, identifier);
    if (!screen) return nullptr;
    if (T* typed = qobject_cast<T*>(screen)) return typed;
    delete screen;
    return nullptr;
}

} // namespace toolkit

#pragma once

#include "platform/ui/Screen.h"

namespace vantelo {

// The scenes: screens that are made by identifier. A scene's source registers it with
// `const bool kIsScene = Unity::addScene<LoginViewController>("LoginViewController");`.
class Unity {
public:
    template <class Class>
    static bool addScene(const char* identifier) {
        scenes()[identifier] = []() -> std::unique_ptr<ui::Screen> { return std::make_unique<Class>(); };
        return true;
    }

    // Throws for an unknown identifier or another class, which are mistakes in the program.
    template <class Class = ui::Screen>
    static std::unique_ptr<Class> getXibViewController(const std::string& identifier) {
        return std::unique_ptr<Class>(&dynamic_cast<Class&>(*scenes().at(identifier)().release()));
    }

    static void pushXibViewController(const std::string& identifier, ui::Screen& from) {
        from.push(getXibViewController(identifier));
    }

private:
    using Scenes = std::map<std::string, std::unique_ptr<ui::Screen> (*)()>;

    static Scenes& scenes() {
        static Scenes all;
        return all;
    }
};

}  // namespace vantelo

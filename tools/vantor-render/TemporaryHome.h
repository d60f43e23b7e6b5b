#pragma once

#include <optional>
#include <string>

namespace vantor::render
{
/** Points HOME at a fresh temporary folder for as long as it lives, with a settings file that
    holds the given editor scale and colour scheme (and, when given, the preset library to
    use), so that a run of the plug-in reads those and
    leaves the user's own settings and presets untouched. Create it before the plug-in is
    loaded: the plug-in reads its settings when it is opened. The folder is removed and HOME
    restored on destruction. Throws std::runtime_error when the folder cannot be made. */
class TemporaryHome
{
public:
    TemporaryHome (std::optional<double> scale, std::optional<int> scheme, const std::string& presetFolder = {});
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const std::string& path() const noexcept { return folder; }

    /** The plug-in's settings file below a home folder. */
    static std::string settingsFileIn (const std::string& home);

private:
    std::string folder;
    std::optional<std::string> previousHome;
};
} // namespace vantor::render

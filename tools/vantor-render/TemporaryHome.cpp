/*
 * Builds a throwaway home folder holding one settings file and switches the process's HOME to it,
 * then undoes both on destruction. The constructor does everything that can fail first and changes
 * HOME last, so a throw leaves the environment as it was.
 */
#include "tools/vantor-render/TemporaryHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vantor::render
{
namespace
{
/** A value as an XML attribute holds it: a path may hold any of these characters. */
std::string xmlAttribute (const std::string& text)
{
    // Each input character is escaped once, so an ampersand that an escape adds is not escaped
    // again: a&b becomes a&amp;b.
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
            case '&':  out += "&amp;"; break;
            case '<':  out += "&lt;"; break;
            case '>':  out += "&gt;"; break;
            case '"':  out += "&quot;"; break;
            default:   out += c; break;
        }
    }
    return out;
}
} // namespace

std::string TemporaryHome::settingsFileIn (const std::string& home)
{
    return home + "/.config/Vornik/VANTOR/VANTOR.ini";
}

TemporaryHome::TemporaryHome (std::optional<double> scale, std::optional<int> scheme, const std::string& presetFolder)
{
    const auto base = (std::filesystem::temp_directory_path() / "vantor-render-home-XXXXXX").string();
    std::vector<char> name (base.begin(), base.end());
    // mkdtemp needs a writable, null-terminated buffer, as it replaces the six X characters in
    // place.
    name.push_back (0);

    if (mkdtemp (name.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary home folder for " + base);

    folder = name.data();

    const auto settings = std::filesystem::path (settingsFileIn (folder));
    std::error_code error;
    // An error here is not checked on its own: without the folder the stream cannot open, and the
    // test after close reports it.
    std::filesystem::create_directories (settings.parent_path(), error);

    // The plug-in's settings file is the framework's XML properties form.
    std::ofstream out (settings);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n";
    if (scale)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.9g", *scale);
        out << "  <VALUE name=\"window_scalefactor\" val=\"" << text << "\"/>\n";
    }
    if (scheme)
        out << "  <VALUE name=\"skinmode\" val=\"" << *scheme << "\"/>\n";
    if (! presetFolder.empty())
    {
        // The plug-in keeps an absolute library path; a relative one is taken from where the
        // host was started.
        const auto absolute = std::filesystem::absolute (presetFolder, error).string();
        out << "  <VALUE name=\"presetLocation\" val=\"" << xmlAttribute (absolute) << "\"/>\n";
    }
    out << "</PROPERTIES>\n";
    // Closing flushes the buffered text, so a failed final write also shows in the test below.
    out.close();

    if (! out)
    {
        // The destructor does not run when a constructor throws, so the folder has to be removed
        // here.
        std::filesystem::remove_all (folder, error);
        throw std::runtime_error ("cannot write the settings file in the temporary home " + folder);
    }

    // An empty optional records that HOME was unset, which the destructor restores differently
    // from an empty value.
    if (const char* home = std::getenv ("HOME"))
        previousHome = home;
    setenv ("HOME", folder.c_str(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (previousHome)
        setenv ("HOME", previousHome->c_str(), 1);
    else
        unsetenv ("HOME");

    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all (folder, error);
}
} // namespace vantor::render

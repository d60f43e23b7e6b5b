// The walk's two limits: each ends the walk where it says, with what was found up to there
// listed, and tells which one ended it.
#include <gtest/gtest.h>
#include "model/ZuFolderWalk.h"

#include <filesystem>
#include <fstream>

namespace
{
/** root/r.txt and root/F0..F2, each holding x.txt; F0 also holds the folder G with g.txt. */
struct SmallTree
{
    SmallTree()
    {
        for (const char* folder : { "F0", "F1", "F2", "F0/G" })
            std::filesystem::create_directories (root / folder);
        for (const char* file : { "r.txt", "F0/x.txt", "F1/x.txt", "F2/x.txt", "F0/G/g.txt" })
            std::ofstream (root / file) << "x";
    }
    ~SmallTree() { std::filesystem::remove_all (root); }

    const std::filesystem::path root = std::filesystem::temp_directory_path()
                                     / ("vantor-walk-" + std::to_string (::testing::UnitTest::GetInstance()->random_seed())
                                        + "-" + std::to_string (reinterpret_cast<std::uintptr_t> (this)));
};

/** The walk as one line: each folder's path below the root and its names, "{...}". */
std::string walkLine (const std::vector<ZuFolderWalk::Folder>& folders, const std::string& root)
{
    std::string line;
    for (const auto& f : folders)
    {
        line += (f.path == root ? "." : f.path.substr (root.size() + 1)) + "{";
        for (const auto& name : f.names)
            line += name + (&name != &f.names.back() ? " " : "");
        line += "} ";
    }
    return line;
}
} // namespace

TEST (FolderWalk, EachLimitEndsTheWalkWhereItSaysAndIsNamed)
{
    SmallTree tree;
    const auto root = tree.root.string();
    ZuFolderWalk::Limits unbounded;
    // Every entry counts, "." and ".." too: the root's six entries are read whole, then the
    // first entry of F0 is one too many.
    ZuFolderWalk::Limits sixEntries, twoFolders;
    sixEntries.maxEntries = 6;
    twoFolders.maxFolders = 2;

    const struct { const char* name; ZuFolderWalk::Limits limits; std::string line; bool folderLimit, cutShort; } cases[] = {
        { "no limit reached", unbounded, ".{r.txt} F0{x.txt} F1{x.txt} F2{x.txt} F0/G{g.txt} ", false, false },
        { "folders", twoFolders, ".{r.txt} F0{x.txt} F1{x.txt} ", true, true },
        { "entries", sixEntries, ".{r.txt} F0{} F1{} F2{} ", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuFolderWalk walk (c.limits, [] (std::string_view) { return true; });
        EXPECT_EQ (walkLine (walk.walk (root), root), c.line);
        EXPECT_EQ (walk.reachedFolderLimit(), c.folderLimit);
        EXPECT_EQ (walk.wasCutShort(), c.cutShort);
    }
}

/*
 * Looks a file's head up under the lock, reads it unlocked on a miss, then locks again to store
 * it.
 */
#include "gui/browser/ZuPresetHeadCache.h"
#include "gui/browser/ZuPresetScan.h"

ZuPresetHeadCache::ZuPresetHeadCache (Reader r) : reader (r ? std::move (r) : Reader (&ZuPresetScan::readHead)) {}

ZuPresetHead ZuPresetHeadCache::headOf (const std::string& path, const ZuFileStamp& stamp, bool justWritten)
{
    if (! justWritten)
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (const auto found = entries.find (path); found != entries.end() && found->second.stamp == stamp)
            return found->second.head;
    }

    // Two threads that miss on one path may both read it here; the later store replaces the
    // earlier.
    auto head = reader (path);

    if (! head.readFailed)
    {
        const std::lock_guard<std::mutex> sl (lock);
        if (entries.size() >= maxEntries)
            entries.clear();
        entries[path] = { stamp, head };
    }

    return head;
}

std::shared_ptr<ZuPresetHeadCache> ZuPresetHeadCache::shared()
{
    static std::mutex sharedLock;
    static std::weak_ptr<ZuPresetHeadCache> instance;

    // Held from the check through the creation, so two first callers cannot each make a cache.
    const std::lock_guard<std::mutex> sl (sharedLock);
    auto cache = instance.lock();
    if (cache == nullptr)
    {
        cache = std::make_shared<ZuPresetHeadCache>();
        instance = cache;
    }
    return cache;
}

#pragma once
// In a page the data directory is kept in the browser's persistent storage
// (IndexedDB, mounted by the page before the game starts). Files written
// there live in memory until they are synced back.
namespace eng {

// Starts writing the data directory back to the browser's storage; a sync
// asked for while one is running follows it. Failures are logged.
void persistDataDir();

}  // namespace eng

// Keeps a folder's library valid while the folder holds no source yet.

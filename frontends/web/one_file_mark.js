// The page in one file carries its program inside, so it runs opened from disk.
Module.circulusOneFile = true;

// Compiled only to make the precompiled headers that the tests of a folder share.

// The translation unit a set of precompiled headers is made with.

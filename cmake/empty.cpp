// The shared library is made of the module archives; this unit only gives it a source.

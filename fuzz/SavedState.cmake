# The decoder alone, on the resource store it restores into.
vortalis_fuzz(SavedState vortalis_resources engine_crypto)
target_sources(fuzz_SavedState PRIVATE ${PROJECT_SOURCE_DIR}/src/command/SavedStateRestorer.cpp)

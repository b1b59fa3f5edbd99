vortalis_fuzz(Json engine_core)
vortalis_fuzz(Codecs engine_crypto)
vortalis_fuzz(StringsFile vortalis_localization)

vortalis_bench(MainMenuOpen vortalis_app)
# It starts the game on the baked art and fonts of the build.
add_dependencies(bench_MainMenuOpen game_art game_fonts game_sounds)

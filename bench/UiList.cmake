vortalis_bench(UiList engine_ui)

vortalis_bench(JsonParse engine_core)

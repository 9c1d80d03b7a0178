# The double-precision reference resampler, shared by the resampler's tests
# and the quality tool in tools/bench; included from both, defined once.
include_guard(GLOBAL)
add_library(talvik_reference_resample STATIC ${CMAKE_CURRENT_LIST_DIR}/reference_resample.cpp)
target_include_directories(talvik_reference_resample PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(talvik_reference_resample PUBLIC talvik_resample)

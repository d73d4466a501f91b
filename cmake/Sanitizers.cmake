# AddressSanitizer and UndefinedBehaviorSanitizer over everything built here,
# every finding fatal. With clang the extension module takes the sanitizer
# runtime as a shared library, so that an interpreter that was not built with
# it can load the module once the runtime is preloaded.
add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all
                    # Bounds checks in the standard containers as well.
                    -D_GLIBCXX_ASSERTIONS)
add_link_options(-fsanitize=address,undefined)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(VEMRA_MODULE_SANITIZER_LINK_OPTIONS -shared-libasan)
  set(runtime_name libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so)
else()
  set(VEMRA_MODULE_SANITIZER_LINK_OPTIONS)
  set(runtime_name libasan.so)
endif()

# What an uninstrumented process must preload to run the module, written
# to <build>/sanitizer-preload for LD_PRELOAD: the runtime, and the C++
# library, whose exception entry the runtime can only wrap when it is
# already there as the runtime starts.
function(vemra_write_sanitizer_preload)
  set(paths)
  foreach(library ${runtime_name} libstdc++.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${library}")
    endif()
    file(REAL_PATH "${path}" path)
    list(APPEND paths "${path}")
  endforeach()
  list(JOIN paths ":" preload)
  file(WRITE ${CMAKE_BINARY_DIR}/sanitizer-preload "${preload}\n")
endfunction()
vemra_write_sanitizer_preload()

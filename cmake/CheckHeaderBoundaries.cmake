# Checks the include boundaries of the engine; run by CTest as
#   cmake -DSOURCE_DIR=<repository> -P CheckHeaderBoundaries.cmake
# and fails listing every offending line when
#   - a public engine header (engine/<module>/*.h) includes a third-party header (SDL, GL, GLES, EGL, KHR,
#     AL, curl, Box2D, Theora, ogg, vorbis, stb, httplib) or an internal/ header, or
#   - a file of game/ or content/ includes an engine internal/ header or one of those third-party headers.
# Internal headers live in engine/<module>/internal/ and may include anything.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckHeaderBoundaries: pass -DSOURCE_DIR=<repository root>")
endif()

set(THIRD_PARTY "^(SDL[^/]*\\.h|SDL2/|GL/|GLES[0-9]*/|EGL/|KHR/|AL/|curl/|box2d/|Box2D/|theora/|ogg/|vorbis/|stb_[^/]*\\.h|stb/|httplib\\.h)")
set(ENGINE_INTERNAL "^engine/[^/]+/internal/|^internal/")
set(offenders "")

# Appends "<file>:<line>: includes <what> (<why>)" for each include of FILE whose path matches one of the
# (regex, why) pairs that follow.
function(dd_scan file)
  file(STRINGS "${SOURCE_DIR}/${file}" lines)
  set(n 0)
  set(found "")
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      set(open "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      set(rules ${ARGN})
      while(rules)
        list(POP_FRONT rules regex why)
        if(path MATCHES "${regex}")
          if(open STREQUAL "<")
            list(APPEND found "  ${file}:${n}: includes <${path}> (${why})")
          else()
            list(APPEND found "  ${file}:${n}: includes \"${path}\" (${why})")
          endif()
          break()
        endif()
      endwhile()
    endif()
  endforeach()
  set(offenders ${offenders} ${found} PARENT_SCOPE)
endfunction()

file(GLOB public RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/engine/*/*.h" "${SOURCE_DIR}/engine/*/*.hpp")
list(SORT public)
foreach(f IN LISTS public)
  dd_scan("${f}" "${THIRD_PARTY}" "a third-party header in a public header: move it to internal/ or a .cpp"
                 "internal/" "an internal header in a public header")
endforeach()

file(GLOB_RECURSE game RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.hpp"
     "${SOURCE_DIR}/game/*.cpp" "${SOURCE_DIR}/content/*.h" "${SOURCE_DIR}/content/*.hpp" "${SOURCE_DIR}/content/*.cpp")
list(SORT game)
foreach(f IN LISTS game)
  dd_scan("${f}" "${ENGINE_INTERNAL}" "an engine internal header outside the engine"
                 "${THIRD_PARTY}" "a third-party header that only the engine may use")
endforeach()

list(LENGTH public public_count)
list(LENGTH game game_count)
if(offenders)
  list(LENGTH offenders count)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "${count} include(s) cross a module boundary:\n${text}\n")
endif()
message(STATUS "Header boundaries hold: ${public_count} public engine headers, ${game_count} game and content files")

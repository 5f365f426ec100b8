# knet7_units(<target> <unit>...): adds the units of the calling folder to <target>.
# A unit is a stem: name.h, name.cpp and name.ui, whichever of them exist (a header-only
# unit has name.h alone, a window has all three). Which library a file belongs to is the
# list it is named in, nothing else; a unit with none of its files stops the configure.
function(knet7_units target)
  foreach(unit IN LISTS ARGN)
    set(found "")
    foreach(ext h cpp ui)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.${ext})
        list(APPEND found ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.${ext})
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no ${unit}.h, ${unit}.cpp or ${unit}.ui")
    endif()
    target_sources(${target} PRIVATE ${found})
  endforeach()
endfunction()

# knet7_precompile_qt(<target> <kind> <header>...): precompiles the Qt headers for the
# first target of a kind and lets every later target of that kind reuse them (the
# targets of a kind must share their compile definitions and options). Qt's headers are
# most of what every file compiles. Off under ccache, which cannot cache files built with
# a precompiled header unless told to be sloppy about it.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(knet7_pch_default OFF)
else()
  set(knet7_pch_default ON)
endif()
option(KNET7_PRECOMPILE_HEADERS "Precompile Qt's headers" ${knet7_pch_default})
function(knet7_precompile_qt target kind)
  if(NOT KNET7_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(donor GLOBAL PROPERTY knet7_pch_${kind})
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY knet7_pch_${kind} ${target})
  endif()
endfunction()

# Shoots the designer-written windows (a dialog, a main window) with kxshot in the styles given
# at DPI into OUT, and checks that every description is read with nothing skipped and that
# every picture shows something (not one flat colour: its PNG compresses far less).
#   cmake -DKXSHOT=kxshot -DDPI=96 "-DSTYLES=Windows,Sky,Tablet Dark" -DFILES=a.dfm,b.dfm
#         -DOUT=dir -P DesignerShoot.cmake
string(REPLACE "," ";" STYLES "${STYLES}")
string(REPLACE "," ";" FILES "${FILES}")
file(MAKE_DIRECTORY "${OUT}")
# A flat window of this size compresses to well under this many bytes.
math(EXPR min_size "6000 * ${DPI} / 96")
foreach(file ${FILES})
  get_filename_component(name "${file}" NAME_WE)
  foreach(style ${STYLES})
    string(REPLACE " " "" tag "${style}")
    set(png "${OUT}/${name}-${tag}-${DPI}.png")
    file(REMOVE "${png}")
    execute_process(COMMAND "${KXSHOT}" --skip-unknown --style "${style}" --dpi ${DPI} -o "${png}" "${file}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE errors)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${name} in ${style} at ${DPI} dpi: kxshot ended with ${rc}:\n${out}${errors}")
    endif()
    if(NOT out MATCHES "${name}.dfm: read\n" OR out MATCHES "skipped")
      message(FATAL_ERROR "${name} in ${style} at ${DPI} dpi: not read whole:\n${out}")
    endif()
    if(NOT EXISTS "${png}")
      message(FATAL_ERROR "${png} was not written")
    endif()
    file(SIZE "${png}" size)
    if(size LESS min_size)
      message(FATAL_ERROR "${png}: ${size} bytes, a blank picture")
    endif()
  endforeach()
endforeach()
message(STATUS "${FILES} shot in ${STYLES} at ${DPI} dpi into ${OUT}")

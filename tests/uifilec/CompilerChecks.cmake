# Feeds the layout compiler texts with faults and checks that each is refused
# with the right line and column and no output, and that good texts compile
# to the expected bytes.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)

function(expect_error name text where)
  file(WRITE "${WORK}/${name}.ui.txt" "${text}")
  execute_process(COMMAND "${UIFILEC}" "${WORK}/${name}.ui.txt" "${WORK}/${name}.ui"
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(result EQUAL 0 OR NOT message MATCHES "${name}\\.ui\\.txt:${where}: error: " OR EXISTS "${WORK}/${name}.ui")
    message(SEND_ERROR "${name}: expected an error at ${where}, got result ${result}: ${message}")
  endif()
endfunction()

function(expect_bytes name text hex)
  file(WRITE "${WORK}/${name}.ui.txt" "${text}")
  execute_process(COMMAND "${UIFILEC}" "${WORK}/${name}.ui.txt" "${WORK}/${name}.ui"
                  RESULT_VARIABLE result ERROR_VARIABLE message)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${name}: ${message}")
    return()
  endif()
  file(READ "${WORK}/${name}.ui" bytes HEX)
  if(NOT bytes STREQUAL hex)
    message(SEND_ERROR "${name}: got ${bytes}, expected ${hex}")
  endif()
endfunction()

expect_error(property_after_child "A : B {\n  X = 1\n  C : D {}\n  Y = 2\n}\n" "4:3")
expect_error(too_large "A : B {\n  X = 4294967296\n}\n" "2:7")
expect_error(below_range "A : B {\n  X = -2147483649\n}\n" "2:7")
expect_error(unclosed "A : B {\n  X = 1\n" "1:1")
expect_error(repeated "A : B {}\nA : C {}\n" "2:1")
expect_error(open_text "A : B { L = \"abc }\n" "1:13")
expect_error(nul_text "A : B { L = \"a\\x00b\" }\n" "1:13")
expect_error(bad_escape "A : B { L = \"a\\qb\" }\n" "1:16")
expect_error(no_value "A : B { L = }\n" "1:13")
expect_error(non_ascii_name "A : B { \xC3\xA9 = 1 }\n" "1:9")
expect_error(bad_bytes "!bytes 5B 123\n" "1:1")
expect_error(unknown_directive "!jump\n" "1:1")

# [ "A" "B" i "X" -1 ] p [ "C" "D" ] o q
expect_bytes(nested "A : B {\n  X = -1\n  C : D {}\n}\n"
             "5b41004200695800ffffffff5d705b430044005d6f71")
expect_bytes(hex_and_text "A : B { X = 0xFFFFFFFF L = \"&N\\\"\\x41\" }"
             "5b41004200695800ffffffff734c00264e2241005d71")
expect_bytes(raw "!open A B\n!int X 3151\n!bytes 69 41 00 4f # cut short\n!unterminated\n"
             "5b410042006958004f0c00006941004f")

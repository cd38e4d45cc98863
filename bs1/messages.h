/*
 * Holds compile-time constants in three groups: numeric limits, fixed texts, and the messages for
 * the user. The views point at string literals, so they stay valid for the whole run and can be
 * kept without copying. Many messages are fragments that the reporting code joins with a name or a
 * number, so blanks at their ends belong to the text. Numbers quoted inside a message are plain
 * text and do not follow the limits; change both together.
 */
#pragma once
// Every text the compiler shows and every limit it enforces, in one place.
// A message that starts with "<" is reported at the token before the current one;
// a message that contains "Warning" is counted as a warning (see REPORTER).
#include <string_view>

namespace bs1 {

namespace limit {
inline constexpr int max_variables = 64;
// msg has a constant of this name too, as it has for too_many_errors, so name the namespace when
// using either.
inline constexpr int max_reserved = 60;
// too_many_symbols and too_many_labels quote no figure, so this limit and the next can change
// without touching their messages.
inline constexpr int max_symbols = 1000;
inline constexpr int max_labels = 500;
// Four bits number the calls 0 to 15. The message too_many_gosubs spells out the 16.
inline constexpr int max_gosubs = 16; // the GOSUB number field has 4 bits
// The message for_depth spells out this 8.
inline constexpr int max_strict_for_depth = 8;
inline constexpr int max_condition_depth = 20; // nested #IF levels
// With the main source as one of the 20, at most 19 include files can be open inside each other.
inline constexpr int max_include_levels = 20;  // open files, the main source counted
inline constexpr int max_errors_shown = 8;     // console reports stop after this many
// One more than max_errors_shown: eight errors are shown and the ninth reaches this value. Keep
// the two in step.
inline constexpr int too_many_errors = 9;
inline constexpr int max_walk_visits = 4; // safety analysis: a position is walked this often
// Counts calls inside each other, unlike max_gosubs, which counts the GOSUB statements of the
// program.
inline constexpr int max_gosub_nesting = 4;
inline constexpr int flow_map_positions = 2049;
// 255 is the largest count that byte can hold. LISTING writes the number of records with & 255, so
// a larger limit would let the count wrap.
inline constexpr int max_debug_records = 255;     // one count byte in the enhanced object file
inline constexpr int max_string_length = 255;     // SPACE$, STRING$
// nested_expression gives no figure, so only this value needs changing.
inline constexpr int max_expression_nesting = 64; // parentheses and functions inside each other
inline constexpr int max_symbol_text_shown = 36;
inline constexpr int max_sound_units = 255; // one SOUND duration in normal mode
// Addresses run from 0 to 255 and fit the single address byte of the enhanced object file. The
// listing shows them as 256 / 16 = 16 rows, each labelled with one hexadecimal digit, and
// ram_range quotes the 255.
inline constexpr int ram_size = 256;
// An offset counted from 0, so 48 blanks or characters come first. It matches the place of "Line"
// in table_head; moving one means moving the other and table_rule.
inline constexpr int pending_column = 48; // source text of the listing from column 49
// Also counted from 0, and equal to the offset of "Meaning" in table_head.
inline constexpr int meaning_column = 32; // meaning from column 33
// "Compiling : " takes 12 characters and a name in 8.3 form up to 12 more, which ends at 24 and
// leaves two blanks before the result.
inline constexpr int result_column = 26;  // result after "Compiling : name" in wildcard mode
} // namespace limit

namespace text {
inline constexpr std::string_view program = "KELPMOOR";
// The banner repeats this number as text, so a new version means changing both. LISTING splits it
// at the dot for the enhanced object file and keeps two characters of each side.
inline constexpr std::string_view version = "2.01";
// The listing head underlines this line by its measured length, so its wording can change freely.
inline constexpr std::string_view banner = "KELPMOOR - Version 2.01 BASIC Stamp 1 compiler";
inline constexpr std::string_view version_file = "KELPMOOR.VER";
inline constexpr std::string_view version_switch = "/$MAGIC:CREATE:*.VER";
// Without /ENHANCED the image is written a second time under this fixed name, so each such
// compilation replaces the last one's copy. With /ENHANCED it is not written.
inline constexpr std::string_view code_obj = "CODE.OBJ";
inline constexpr std::string_view st1_program = "ST1.EXE";
inline constexpr std::string_view st1_image = "${ST1}.OBJ";
inline constexpr std::string_view safe_temp = "${SAFE}.$$$";
// The field in the object file is 16 characters wide; LISTING cuts a longer text and pads a
// shorter one without a word.
inline constexpr std::string_view enhanced_id = "KELPMOOR BS1 OBJ";      // 16 characters
inline constexpr std::string_view enhanced_contact = "see README file "; // 16 characters
// Fills its 16-character field in the enhanced object file exactly.
inline constexpr std::string_view original_version = "Original Version";

// Conditions of use: lines ended by ".", "~" stands for a double quote.
inline constexpr std::string_view licence[] = {
    "KELPMOOR is provided ~as is~, without warranty of any kind.",
    "You may use, copy and give it away freely, with or without changes,",
    "as long as this notice stays with it.",
    ".",
};

// Unlike the licence, this table has no closing "." entry, so a loop over it has to stop at the
// end of the array.
inline constexpr std::string_view usage[] = {
    "Usage : KELPMOOR <filename> /QUIET /STRICT /ENHANCED /LETFOR /64 /128 /UNSAFE",
    "                            /CHECK /LICENCE",
    "",
    "        Fully qualified and wildcard filenames may be used",
    "        Default file extension is assumed to be .BS1 or .BAS",
    "        Long filenames are not supported",
    "",
    "        /QUIET      Don't show compiler version details when executing",
    "        /STRICT     Handle source code exactly as the Parallax compiler does",
    "        /ENHANCED   Compile for enhanced KELPMOOR interpreter",
    "        /LETFOR     Optimise self-assignments to FOR tokens",
    "        /64 /128    Create 64 or 128 byte images ( 256 byte image default )",
    "        /UNSAFE     Allow code reported as being unsafe to compile",
    "        /CHECK      Check compilation using the ST1.EXE compiler",
    "        /LICENCE    Displays the licence conditions",
    "",
    "        Newer versions are published with the project's source code",
};

// Goes straight into the listing head in pass 1 and not through the reporter, so its "Warning"
// adds nothing to the warning count there.
inline constexpr std::string_view listing_warning =
    "Warning : Some tokens may have wrong values because errors were detected";
// Ends in "because the " and needs one of the three reasons after it, for example "/STRICT switch
// was used". not_optimised_reason() makes the choice.
inline constexpr std::string_view not_optimised = "Compiled image is not optimised because the ";
inline constexpr std::string_view not_optimised_both = "/STRICT and /CHECK switches were used";
inline constexpr std::string_view not_optimised_strict = "/STRICT switch was used";
inline constexpr std::string_view not_optimised_check = "/CHECK switch was used";
// The headings must stay at the offsets in limit: "Meaning" at 32 and "Line" at 48. "Source Code"
// follows at 54.
inline constexpr std::string_view table_head =
    "Addr    Token                   Meaning         Line  Source Code";
// Each dash group starts under its heading, so edit this together with table_head.
inline constexpr std::string_view table_rule =
    "----    -----                   -------         ----  -----------";
inline constexpr std::string_view validated = "This compiled image has been validated with ST1.EXE compiler";
} // namespace text

namespace msg {
// Driver
inline constexpr std::string_view cannot_find = "Cannot find source file : ";
inline constexpr std::string_view cannot_find_ext = ".BS1 ( nor .BAS )";
// The file name goes between this and the tail; both bring their own blank.
inline constexpr std::string_view cannot_delete = "Cannot delete file ";
inline constexpr std::string_view cannot_delete_tail = " because it is read only or is a system file";
inline constexpr std::string_view size_switches = "Cannot use /64 and /128 together";
// LISTING adds the file name and a line end, then throws STOP, for the listing as well as for the
// image files.
inline constexpr std::string_view cannot_write = "Cannot write file ";
// Takes the source name after it, then the tail, then the name of the output file that would
// overwrite it.
inline constexpr std::string_view output_is_source = "Cannot compile ";
inline constexpr std::string_view output_is_source_tail = " : it would be replaced by its output file ";
inline constexpr std::string_view max_vars = "FATAL INTERNAL ERROR : %MAXVARS is too small";
inline constexpr std::string_view max_reserved = "FATAL INTERNAL ERROR : %MAXRESERVED is too small";

// Tokeniser
inline constexpr std::string_view invalid_ascii = "Invalid ASCII character in source line";
inline constexpr std::string_view too_complex = "Symbol expansion is too complex";
inline constexpr std::string_view hex_expected = "Hexadecimal number expected";
inline constexpr std::string_view hex_invalid = "Invalid character in hexadecimal number";
inline constexpr std::string_view bin_expected = "Binary number expected";
inline constexpr std::string_view bin_invalid = "Invalid character in binary number";
inline constexpr std::string_view oct_expected = "Octal number expected";
inline constexpr std::string_view oct_invalid = "Invalid character in octal number";
inline constexpr std::string_view unterminated = "Unterminated string";
inline constexpr std::string_view empty_string = "Empty strings are not allowed";
inline constexpr std::string_view too_big = "Number is too big";

// Tables and SYMBOL
inline constexpr std::string_view too_many_symbols = "Too many symbol definitions";
inline constexpr std::string_view too_many_labels = "Too many statement labels used";
inline constexpr std::string_view redefine_variable = "Cannot redefine variables using SYMBOL";
inline constexpr std::string_view invalid_symbol = "Invalid symbol name";
inline constexpr std::string_view redefine_reserved = "Cannot redefine reserved words using SYMBOL";
inline constexpr std::string_view definition_or_equals = "Symbol definition or = expected";
inline constexpr std::string_view definition_expected = "Symbol definition expected";
inline constexpr std::string_view single_char = "Only single character string allowed";
inline constexpr std::string_view var_or_constant = "Variable name or constant expected";
inline constexpr std::string_view illegal_label = "Illegal label name";
inline constexpr std::string_view label_used = "Label has already been used";
// This message and the next concern labels that must agree between the two passes. They are worded
// as internal errors because they point at the compiler and not at the user's source.
inline constexpr std::string_view label_lost = "INTERNAL ERROR : Label has been lost between passes";
inline constexpr std::string_view label_sync = "INTERNAL ERROR : Label synchronisation lost between passes";

// Emitter
inline constexpr std::string_view too_big_image = "Compiled image is too big";
// Without "<" this is reported at the current token. eeprom_size has the same wording with the
// mark, for use when the address has already been read past.
inline constexpr std::string_view eeprom_address = "Address is greater than size of EEPROM";
// Stops at an open bracket, so the value and the closing bracket have to be added where it is
// reported.
inline constexpr std::string_view unknown_gen = "INTERNAL ERROR : Unknown GEN(";

// Operands and configuration lines
inline constexpr std::string_view pin_variable = "This variable cannot be used to specify a pin number";
inline constexpr std::string_view two_char = "Only single or two character string allowed";
inline constexpr std::string_view eeprom_array = "The EEPROM array cannot be used here";
inline constexpr std::string_view variable_expected = "Variable name expected";
inline constexpr std::string_view enhanced_variable = "Variable only available in /ENHANCED mode";
inline constexpr std::string_view indirect = "Indirect variables are only available in /ENHANCED mode";
inline constexpr std::string_view rtc_array = "The RTC array cannot be used here";
inline constexpr std::string_view rtc_index = "Constant index can only be in the range 0 to 7";
inline constexpr std::string_view w_index = "Only w0, w1 and w2 indexing can be used here";
inline constexpr std::string_view byte_expected = "Byte constant expected";
// The mark fits a value that has been read and then found out of range, so the report points back
// at it. byte_expected has no mark because there the current token itself is wrong.
inline constexpr std::string_view byte_range = "<Byte constant value must be in the range 0 to 255";
inline constexpr std::string_view constant_expected = "Constant expected";
inline constexpr std::string_view comparator_expected = "Arithmetic comparator expected";
inline constexpr std::string_view label_expected = "Label name expected";
inline constexpr std::string_view no_such_label = "No such label defined";
// Same range as page_range, but reported one token earlier. The upper end of 15 also keeps the
// page number within its four flag bits in LISTING::signature().
inline constexpr std::string_view page_range_label = "<Page number can only be in the range 0 to 15";
inline constexpr std::string_view image_bigger = "Cannot make compiled image bigger than size set earlier";
inline constexpr std::string_view unknown_switch = "Unknown configuration switch";
inline constexpr std::string_view switches_first =
    "Configuration switches must appear before other statements";

// Constant expressions
inline constexpr std::string_view division_by_zero = "Division by zero";
inline constexpr std::string_view not_implemented = "<Function is not implemented yet";
inline constexpr std::string_view char_range = "<Character value must be in the range 32 to 127";
inline constexpr std::string_view string_length = "<Illegal string length";
inline constexpr std::string_view format_size = "<Format size must be 1 to 16";
inline constexpr std::string_view empty_result = "<Results in empty string";
inline constexpr std::string_view string_expected = "Character string expected";
inline constexpr std::string_view nested_expression = "Expression is nested too deeply";

// LET
inline constexpr std::string_view self_assignment = "Arithmetic operator expected after self-assignment";
inline constexpr std::string_view unary_array = "Unary assignments cannot be made to this array";
inline constexpr std::string_view not_strict = "Not supported in /STRICT mode";
inline constexpr std::string_view let_division_by_zero = "<Division by zero";
inline constexpr std::string_view end_or_operator = "End of line or arithmetic operator expected";

// Statements
inline constexpr std::string_view statement_expected = "Statement expected";
inline constexpr std::string_view end_expected = "End of line or comment expected";
inline constexpr std::string_view word_variable = "<Only word variables can be used here";
inline constexpr std::string_view variable_here = "<This variable cannot be used here";
inline constexpr std::string_view then_expected = "THEN, GOTO, GOSUB or logical operator expected";
inline constexpr std::string_view too_many_gosubs = "<Only 16 GOSUB statements allowed";
inline constexpr std::string_view eeprom_size = "<Address is greater than size of EEPROM";
inline constexpr std::string_view no_previous_if = "No previous IF .. THEN block statement";
inline constexpr std::string_view no_else_or_endif = "No matching ELSE or END IF statement";
inline constexpr std::string_view no_endif = "No matching END IF statement";
// Begins with a blank because the expected word comes before it.
inline constexpr std::string_view expected_suffix = " expected";
inline constexpr std::string_view no_previous_while = "No previous WHILE statement";
inline constexpr std::string_view no_wend = "No matching WEND statement";
inline constexpr std::string_view no_previous_repeat = "No previous REPEAT statement";
inline constexpr std::string_view no_until = "No matching UNTIL statement";
inline constexpr std::string_view for_depth = "FOR loops are nested greater than 8 deep";
inline constexpr std::string_view no_previous_for = "No previous FOR statement";
// The expected name follows. The "<" has to remain the first character of the joined message to
// have its effect.
inline constexpr std::string_view expected_var = "<Expected ";
inline constexpr std::string_view no_next = "No matching NEXT statement";
inline constexpr std::string_view enhanced_only = "Only available in /ENHANCED mode";
inline constexpr std::string_view enhanced_supported = "Only supported in /ENHANCED mode";
inline constexpr std::string_view page_range = "Page number must be in the range 0 to 15";
inline constexpr std::string_view page_given = "PAGE specifier already given";
inline constexpr std::string_view interrupt_page0 = "<Interrupt handler cannot be PAGE 0";
// The address goes between this and the tail, after the "$" for hexadecimal: "Preload of ram[$1F]
// has already been done".
inline constexpr std::string_view ram_preload = "Preload of ram[$";
inline constexpr std::string_view ram_preload_tail = "] has already been done";
inline constexpr std::string_view ram_range = "<RAM address must be in the range 0 to 255";
inline constexpr std::string_view expected_to = "Expected TO";
inline constexpr std::string_view expected_goto = "Expected GOTO";
inline constexpr std::string_view too_many_debugs = "Too many DEBUG statements";
inline constexpr std::string_view no_music = "<Music string holds no notes or pauses";

// Directives and include files
inline constexpr std::string_view directive_expected = "Compilation directive expected";
inline constexpr std::string_view nested_directives = "Compilation directives nested too deeply";
inline constexpr std::string_view no_previous_hash_if = "No previous #IF directive";
inline constexpr std::string_view expected_endif = "<Expected ENDIF or END IF";
inline constexpr std::string_view no_error_detected = "Expected compilation error wasn't detected";
inline constexpr std::string_view unknown_directive = "Unknown compilation directive";
inline constexpr std::string_view missing_endif = "Missing #ENDIF or #END IF";
inline constexpr std::string_view filename_expected = "Character string should contain a filename";
inline constexpr std::string_view wildcards = "Wildcards may not be used in filename";
inline constexpr std::string_view no_such_file = "<No such file";
inline constexpr std::string_view too_many_files = "<Too many files open - MS-DOS file limit reached";
inline constexpr std::string_view include_depth = "<Include files nested too deeply";

// Reporter
inline constexpr std::string_view too_many_errors = "Too Many Errors";

// Safety analysis
inline constexpr std::string_view unsafe_return = "Unsafe : RETURN without GOSUB";
inline constexpr std::string_view unsafe_end = "Unsafe : Falls off end of program";
inline constexpr std::string_view unsafe_nesting = "Unsafe : GOSUB's are nested too deep";
// The variable's name goes between this and the tail, as in "Unsafe : Cannot use w6 variable
// inside a subroutine".
inline constexpr std::string_view unsafe_variable = "Unsafe : Cannot use ";
inline constexpr std::string_view unsafe_variable_tail = " variable inside a subroutine";

// The check against ST1.EXE
inline constexpr std::string_view cannot_check_source =
    "Cannot perform /CHECK - Source code won't compile through ST1.EXE ...";
// The 24 leading blanks equal the length of "Cannot perform /CHECK - ", so this detail and the two
// after it line up under the reason in cannot_check_source.
inline constexpr std::string_view st1_debug =
    "                        ST1.EXE doesn't support DEBUG formats for variables";
inline constexpr std::string_view st1_unary =
    "                        ST1.EXE doesn't support unary negation";
inline constexpr std::string_view st1_directives =
    "                        ST1.EXE doesn't support compilation directives";
// Takes a file name and then the tail, which supplies the blank before "file".
inline constexpr std::string_view cannot_check_no = "Cannot perform /CHECK - No ";
inline constexpr std::string_view cannot_check_no_tail = " file generated";
inline constexpr std::string_view cannot_check_st1 =
    "Cannot perform /CHECK - ST1.EXE ( BSS Club compiler ) not in current directory";
// Only the default image size passes; the 64 and 128 byte images of /64 and /128 are too short to
// compare.
inline constexpr std::string_view cannot_check_size =
    "Cannot perform /CHECK - Compiled image file is not 256 bytes long";
inline constexpr std::string_view st1_no_image =
    "FAIL : The ST1.EXE compiler failed to produce a compiled image file";
inline constexpr std::string_view st1_match =
    "OKAY : Compiled image matches that created by ST1.EXE compiler";
inline constexpr std::string_view st1_mismatch =
    "FAIL : Compiled image DOES NOT match that created by ST1.EXE compiler";
// One difference reads as position, this text, the byte from ST1, st1_ours and the byte from this
// compiler, for example "3F : ST1 generated 10 / KELPMOOR generated 12".
inline constexpr std::string_view st1_generated = " : ST1 generated ";
inline constexpr std::string_view st1_ours = " / KELPMOOR generated ";
// Stands for the differences left out, so a list ending with it is not complete.
inline constexpr std::string_view st1_more = " ... more differences not shown";
} // namespace msg

} // namespace bs1

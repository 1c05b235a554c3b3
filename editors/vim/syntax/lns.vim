" Vim syntax file for the texts of LNS scripts (*.lns.txt). Written by
" scripts/make-vim-syntax from editors/lns.tmLanguage.json: edit that, then
" run the script again. Each line is coloured by the character positions that
" the lns runner reads: the statement tag, the operands it reads, and what it
" never reads (lnsUnread).

if exists("b:current_syntax")
  finish
endif

syntax clear
syntax case match

" 32: any other line stores nothing: its first character names no variable
syntax match lns32 /\v^%(.*)$/ contains=lns32Unread
syntax match lns32Unread /\v%(^)@<=.*%($)@=/ contained

" 31: a line too short to cut (it stops the run), or shifted further by blanks
syntax match lns31 /\v^%([A-D])%(.*)$|^%(.{1,3})$/ contains=lns31Invalid,lns31Target
syntax match lns31Invalid /\v%(^)@<=.{1,3}%($)@=/ contained
syntax match lns31Invalid /\v%(^%([A-D]))@<=.*%($)@=/ contained
syntax match lns31Target /\v%(^)@<=[A-D]%(%(.*)$)@=/ contained

" 30: plain assignment with 3 blank(s) at the end: they shift the value
syntax match lns30 /\v^%([A-D])%(.{3})%(.{3})%(.*[^ ])%( {3})$/ contains=lns30Invalid,lns30Target,lns30Text,lns30Unread
syntax match lns30Invalid /\v%(^%([A-D])%(.{3})%(.{3})%(.*[^ ]))@<= {3}%($)@=/ contained
syntax match lns30Text /\v%(^%([A-D])%(.{3})%(.{3}))@<=.*[^ ]%(%( {3})$)@=/ contained
syntax match lns30Unread /\v%(^%([A-D])%(.{3}))@<=.{3}%(%(.*[^ ])%( {3})$)@=/ contained
syntax match lns30Unread /\v%(^%([A-D]))@<=.{3}%(%(.{3})%(.*[^ ])%( {3})$)@=/ contained
syntax match lns30Target /\v%(^)@<=[A-D]%(%(.{3})%(.{3})%(.*[^ ])%( {3})$)@=/ contained

" 29: plain assignment with 2 blank(s) at the end: they shift the value
syntax match lns29 /\v^%([A-D])%(.{3})%(.{2})%(.*[^ ])%( {2})$/ contains=lns29Invalid,lns29Target,lns29Text,lns29Unread
syntax match lns29Invalid /\v%(^%([A-D])%(.{3})%(.{2})%(.*[^ ]))@<= {2}%($)@=/ contained
syntax match lns29Text /\v%(^%([A-D])%(.{3})%(.{2}))@<=.*[^ ]%(%( {2})$)@=/ contained
syntax match lns29Unread /\v%(^%([A-D])%(.{3}))@<=.{2}%(%(.*[^ ])%( {2})$)@=/ contained
syntax match lns29Unread /\v%(^%([A-D]))@<=.{3}%(%(.{2})%(.*[^ ])%( {2})$)@=/ contained
syntax match lns29Target /\v%(^)@<=[A-D]%(%(.{3})%(.{2})%(.*[^ ])%( {2})$)@=/ contained

" 28: plain assignment with 1 blank(s) at the end: they shift the value
syntax match lns28 /\v^%([A-D])%(.{3})%(.{1})%(.*[^ ])%( {1})$/ contains=lns28Invalid,lns28Target,lns28Text,lns28Unread
syntax match lns28Invalid /\v%(^%([A-D])%(.{3})%(.{1})%(.*[^ ]))@<= {1}%($)@=/ contained
syntax match lns28Text /\v%(^%([A-D])%(.{3})%(.{1}))@<=.*[^ ]%(%( {1})$)@=/ contained
syntax match lns28Unread /\v%(^%([A-D])%(.{3}))@<=.{1}%(%(.*[^ ])%( {1})$)@=/ contained
syntax match lns28Unread /\v%(^%([A-D]))@<=.{3}%(%(.{1})%(.*[^ ])%( {1})$)@=/ contained
syntax match lns28Target /\v%(^)@<=[A-D]%(%(.{3})%(.{1})%(.*[^ ])%( {1})$)@=/ contained

" 27: plain assignment: the value is the line less its first 4 characters
syntax match lns27 /\v^%([A-D])%(.{3})%(.*[^ ])$/ contains=lns27Target,lns27Text,lns27Unread
syntax match lns27Text /\v%(^%([A-D])%(.{3}))@<=.*[^ ]%($)@=/ contained
syntax match lns27Unread /\v%(^%([A-D]))@<=.{3}%(%(.*[^ ])$)@=/ contained
syntax match lns27Target /\v%(^)@<=[A-D]%(%(.{3})%(.*[^ ])$)@=/ contained

" 26: an indented line: every character moves; it stores nothing (a line of blanks stops the run)
syntax match lns26 /\v^%( +)%(.*)$/ contains=lns26Invalid,lns26Unread
syntax match lns26Unread /\v%(^%( +))@<=.*%($)@=/ contained
syntax match lns26Invalid /\v%(^)@<= +%(%(.*)$)@=/ contained

" 25: Loop (tag "oop") that the loop scans do not count
syntax match lns25 /\v^%(%(.{3})%(oop)|%(.{0,2})%(oop)$)%(.*)$/ contains=lns25Tag,lns25Unread
syntax match lns25Unread /\v%(^%(%(.{3})%(oop)|%(.{0,2})%(oop)$))@<=.*%($)@=/ contained
syntax match lns25Tag /\v%(^%(.{0,2}))@<=oop%($%(.*)$)@=/ contained
syntax match lns25Unread /\v%(^)@<=.{0,2}%(%(oop)$%(.*)$)@=/ contained
syntax match lns25Tag /\v%(^%(.{3}))@<=oop%(%(.*)$)@=/ contained
syntax match lns25Unread /\v%(^)@<=.{3}%(%(oop)%(.*)$)@=/ contained

" 24: Loop exactly: the loop scans count it
syntax match lns24 /\v^%(L)%(oop)$/ contains=lns24Loop
syntax match lns24Loop /\v%(^%(L))@<=oop%($)@=/ contained
syntax match lns24Loop /\v%(^)@<=L%(%(oop)$)@=/ contained

" 23: Exit Do (tag "t D")
syntax match lns23 /\v^%(%(.{3})%(t D)|%(.{0,2})%(t D)$)%(.*)$/ contains=lns23Tag,lns23Unread
syntax match lns23Unread /\v%(^%(%(.{3})%(t D)|%(.{0,2})%(t D)$))@<=.*%($)@=/ contained
syntax match lns23Tag /\v%(^%(.{0,2}))@<=t D%($%(.*)$)@=/ contained
syntax match lns23Unread /\v%(^)@<=.{0,2}%(%(t D)$%(.*)$)@=/ contained
syntax match lns23Tag /\v%(^%(.{3}))@<=t D%(%(.*)$)@=/ contained
syntax match lns23Unread /\v%(^)@<=.{3}%(%(t D)%(.*)$)@=/ contained

" 22: Do: the whole line, which the loop scans count
syntax match lns22 /\v^%(Do)$/ contains=lns22Loop
syntax match lns22Loop /\v%(^)@<=Do%($)@=/ contained

" 21: End (tag "End"); the If scans count a line that starts with "En"
syntax match lns21 /\v^%(%(End)$|%(%(En)|%(..))%(.)%(End)%(.*)$|%(.{0,2})%(End)$)/ contains=lns21Block,lns21Tag,lns21Unread
syntax match lns21Tag /\v%(^%(.{0,2}))@<=End%($)@=/ contained
syntax match lns21Unread /\v%(^)@<=.{0,2}%(%(End)$)@=/ contained
syntax match lns21Unread /\v%(^%(%(En)|%(..))%(.)%(End))@<=.*%($)@=/ contained
syntax match lns21Tag /\v%(^%(%(En)|%(..))%(.))@<=End%(%(.*)$)@=/ contained
syntax match lns21Unread /\v%(^%(%(En)|%(..)))@<=.%(%(End)%(.*)$)@=/ contained
syntax match lns21Unread /\v%(^)@<=..%(%(.)%(End)%(.*)$)@=/ contained
syntax match lns21Block /\v%(^)@<=En%(%(.)%(End)%(.*)$)@=/ contained
syntax match lns21Tag /\v%(^)@<=End%($)@=/ contained

" 20: arithmetic: the second operand is character 9 alone
syntax match lns20 /\v^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$/ contains=lns20Invalid,lns20Number,lns20Operator,lns20Read,lns20Tag,lns20TagRead,lns20Target,lns20Unread
syntax match lns20Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=)@<=.*%($)@=/ contained
syntax match lns20Invalid /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=)@<=.%(%(.*)$)@=/ contained
syntax match lns20Number /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=)@<=[0-9]%(%(.*)$)@=/ contained
syntax match lns20Read /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=)@<=[A-D]%(%(.*)$)@=/ contained
syntax match lns20Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=)@<=.%(%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Invalid /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( ))@<=.%(%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Operator /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( ))@<=[-+*/]%(%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Tag /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D]))@<= %(%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20TagRead /\v%(^%(%([A-D])|%(.))%(.{2})%( ))@<=[A-D]%(%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= %(%([A-D])%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Unread /\v%(^)@<=.%(%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns20Target /\v%(^)@<=[A-D]%(%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))=%(.)=%(%([A-D])|%([0-9])|%(.))=%(.*)$)@=/ contained

" 19: arithmetic whose last character is a digit: the number from character 9 on
syntax match lns19 /\v^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))%(.)%(.*[0-9])$/ contains=lns19Invalid,lns19Number,lns19Operator,lns19Tag,lns19TagRead,lns19Target,lns19Unread
syntax match lns19Number /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))%(.))@<=.*[0-9]%($)@=/ contained
syntax match lns19Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.)))@<=.%(%(.*[0-9])$)@=/ contained
syntax match lns19Invalid /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( ))@<=.%(%(.)%(.*[0-9])$)@=/ contained
syntax match lns19Operator /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D])%( ))@<=[-+*/]%(%(.)%(.*[0-9])$)@=/ contained
syntax match lns19Tag /\v%(^%(%([A-D])|%(.))%(.{2})%( )%([A-D]))@<= %(%(%([-+*/])|%(.))%(.)%(.*[0-9])$)@=/ contained
syntax match lns19TagRead /\v%(^%(%([A-D])|%(.))%(.{2})%( ))@<=[A-D]%(%( )%(%([-+*/])|%(.))%(.)%(.*[0-9])$)@=/ contained
syntax match lns19Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= %(%([A-D])%( )%(%([-+*/])|%(.))%(.)%(.*[0-9])$)@=/ contained
syntax match lns19Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( )%([A-D])%( )%(%([-+*/])|%(.))%(.)%(.*[0-9])$)@=/ contained
syntax match lns19Unread /\v%(^)@<=.%(%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))%(.)%(.*[0-9])$)@=/ contained
syntax match lns19Target /\v%(^)@<=[A-D]%(%(.{2})%( )%([A-D])%( )%(%([-+*/])|%(.))%(.)%(.*[0-9])$)@=/ contained

" 18: End If (tag " If") does nothing; the If scans count a line that starts with "En"
syntax match lns18 /\v^%(%(En)|%(..))%(.)%( If)%(.*)$/ contains=lns18Block,lns18Tag,lns18Unread
syntax match lns18Unread /\v%(^%(%(En)|%(..))%(.)%( If))@<=.*%($)@=/ contained
syntax match lns18Tag /\v%(^%(%(En)|%(..))%(.))@<= If%(%(.*)$)@=/ contained
syntax match lns18Unread /\v%(^%(%(En)|%(..)))@<=.%(%( If)%(.*)$)@=/ contained
syntax match lns18Unread /\v%(^)@<=..%(%(.)%( If)%(.*)$)@=/ contained
syntax match lns18Block /\v%(^)@<=En%(%(.)%( If)%(.*)$)@=/ contained

" 17: a longer line with "lse" at characters 4-6 runs as Else too
syntax match lns17 /\v^%(%(El)|%(..))%(.)%(lse)%(.*)$/ contains=lns17Block,lns17Tag,lns17Unread
syntax match lns17Unread /\v%(^%(%(El)|%(..))%(.)%(lse))@<=.*%($)@=/ contained
syntax match lns17Tag /\v%(^%(%(El)|%(..))%(.))@<=lse%(%(.*)$)@=/ contained
syntax match lns17Unread /\v%(^%(%(El)|%(..)))@<=.%(%(lse)%(.*)$)@=/ contained
syntax match lns17Unread /\v%(^)@<=..%(%(.)%(lse)%(.*)$)@=/ contained
syntax match lns17Block /\v%(^)@<=El%(%(.)%(lse)%(.*)$)@=/ contained

" 16: Else: a line of 4 or 5 characters whose last three are "lse"; the If scans count a line that starts with "El"
syntax match lns16 /\v^%(%(E)|%(.{0,2}))%(lse)$/ contains=lns16Block,lns16Tag,lns16Unread
syntax match lns16Tag /\v%(^%(%(E)|%(.{0,2})))@<=lse%($)@=/ contained
syntax match lns16Unread /\v%(^)@<=.{0,2}%(%(lse)$)@=/ contained
syntax match lns16Block /\v%(^)@<=E%(%(lse)$)@=/ contained

" 15: If line too short for its last five
syntax match lns15 /\v^%(%(If)|%(..))%(.)%([A-D])%( \=)%(.*)$/ contains=lns15Block,lns15Invalid,lns15Tag,lns15TagRead,lns15Unread
syntax match lns15Invalid /\v%(^%(%(If)|%(..))%(.)%([A-D])%( \=))@<=.*%($)@=/ contained
syntax match lns15Tag /\v%(^%(%(If)|%(..))%(.)%([A-D]))@<= \=%(%(.*)$)@=/ contained
syntax match lns15TagRead /\v%(^%(%(If)|%(..))%(.))@<=[A-D]%(%( \=)%(.*)$)@=/ contained
syntax match lns15Unread /\v%(^%(%(If)|%(..)))@<=.%(%([A-D])%( \=)%(.*)$)@=/ contained
syntax match lns15Unread /\v%(^)@<=..%(%(.)%([A-D])%( \=)%(.*)$)@=/ contained
syntax match lns15Block /\v%(^)@<=If%(%(.)%([A-D])%( \=)%(.*)$)@=/ contained

" 14: If A = OPERAND Then - the operand is what lies between character 7 and the last five
syntax match lns14 /\v^%(%(If)|%(..))%(.)%([A-D])%( \=)%(.)%(.{-0,})%(.{5})$/ contains=lns14Block,lns14Tag,lns14TagRead,lns14Text,lns14Unread
syntax match lns14Unread /\v%(^%(%(If)|%(..))%(.)%([A-D])%( \=)%(.)%(.{-0,}))@<=.{5}%($)@=/ contained
syntax match lns14Text /\v%(^%(%(If)|%(..))%(.)%([A-D])%( \=)%(.))@<=.{-0,}%(%(.{5})$)@=/ contained
syntax match lns14Unread /\v%(^%(%(If)|%(..))%(.)%([A-D])%( \=))@<=.%(%(.{-0,})%(.{5})$)@=/ contained
syntax match lns14Tag /\v%(^%(%(If)|%(..))%(.)%([A-D]))@<= \=%(%(.)%(.{-0,})%(.{5})$)@=/ contained
syntax match lns14TagRead /\v%(^%(%(If)|%(..))%(.))@<=[A-D]%(%( \=)%(.)%(.{-0,})%(.{5})$)@=/ contained
syntax match lns14Unread /\v%(^%(%(If)|%(..)))@<=.%(%([A-D])%( \=)%(.)%(.{-0,})%(.{5})$)@=/ contained
syntax match lns14Unread /\v%(^)@<=..%(%(.)%([A-D])%( \=)%(.)%(.{-0,})%(.{5})$)@=/ contained
syntax match lns14Block /\v%(^)@<=If%(%(.)%([A-D])%( \=)%(.)%(.{-0,})%(.{5})$)@=/ contained

" 13: message of 3 to 5 characters: an empty box
syntax match lns13 /\v^%(.{0,2})%(box)$/ contains=lns13Tag,lns13Unread
syntax match lns13Tag /\v%(^%(.{0,2}))@<=box%($)@=/ contained
syntax match lns13Unread /\v%(^)@<=.{0,2}%(%(box)$)@=/ contained

" 12: message: Msgbox TEXT - a text that is exactly one letter A to D shows that variable
syntax match lns12 /\v^%(.{3})%(box)%(.)%(%([A-D])|%(.*))$/ contains=lns12Read,lns12Tag,lns12Text,lns12Unread
syntax match lns12Text /\v%(^%(.{3})%(box)%(.))@<=.*%($)@=/ contained
syntax match lns12Read /\v%(^%(.{3})%(box)%(.))@<=[A-D]%($)@=/ contained
syntax match lns12Unread /\v%(^%(.{3})%(box))@<=.%(%(%([A-D])|%(.*))$)@=/ contained
syntax match lns12Tag /\v%(^%(.{3}))@<=box%(%(.)%(%([A-D])|%(.*))$)@=/ contained
syntax match lns12Unread /\v%(^)@<=.{3}%(%(box)%(.)%(%([A-D])|%(.*))$)@=/ contained

" 11: question with nothing left for the prompt
syntax match lns11 /\v^%(%([A-D])|%(.))%(.{2})%( Ms)%(.*)$/ contains=lns11Invalid,lns11Tag,lns11Target,lns11Unread
syntax match lns11Invalid /\v%(^%(%([A-D])|%(.))%(.{2})%( Ms))@<=.*%($)@=/ contained
syntax match lns11Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= Ms%(%(.*)$)@=/ contained
syntax match lns11Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( Ms)%(.*)$)@=/ contained
syntax match lns11Unread /\v%(^)@<=.%(%(.{2})%( Ms)%(.*)$)@=/ contained
syntax match lns11Target /\v%(^)@<=[A-D]%(%(.{2})%( Ms)%(.*)$)@=/ contained

" 10: question: A = MsgBox(QUESTION, 4) - its own last four characters are cut
syntax match lns10 /\v^%(%([A-D])|%(.))%(.{2})%( Ms)%(.{5})%(.+)%(.{4})$/ contains=lns10Tag,lns10Target,lns10Text,lns10Unread
syntax match lns10Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( Ms)%(.{5})%(.+))@<=.{4}%($)@=/ contained
syntax match lns10Text /\v%(^%(%([A-D])|%(.))%(.{2})%( Ms)%(.{5}))@<=.+%(%(.{4})$)@=/ contained
syntax match lns10Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( Ms))@<=.{5}%(%(.+)%(.{4})$)@=/ contained
syntax match lns10Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= Ms%(%(.{5})%(.+)%(.{4})$)@=/ contained
syntax match lns10Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( Ms)%(.{5})%(.+)%(.{4})$)@=/ contained
syntax match lns10Unread /\v%(^)@<=.%(%(.{2})%( Ms)%(.{5})%(.+)%(.{4})$)@=/ contained
syntax match lns10Target /\v%(^)@<=[A-D]%(%(.{2})%( Ms)%(.{5})%(.+)%(.{4})$)@=/ contained

" 9: " In" and anything else at 5-7: the line does nothing
syntax match lns09 /\v^%(.{3})%( In)%(.*)$/ contains=lns09Invalid,lns09Unread
syntax match lns09Unread /\v%(^%(.{3})%( In))@<=.*%($)@=/ contained
syntax match lns09Invalid /\v%(^%(.{3}))@<= In%(%(.*)$)@=/ contained
syntax match lns09Unread /\v%(^)@<=.{3}%(%( In)%(.*)$)@=/ contained

" 8: random number: B = Int((N * Rnd) + 1) - only the bound at character 10 is read
syntax match lns08 /\v^%(%([A-D])|%(.))%(.{2})%( In)%(t)%(.{0,2})%(%([0-9])|%(.))=%(.*)$/ contains=lns08Invalid,lns08Number,lns08Tag,lns08Target,lns08Unread
syntax match lns08Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(t)%(.{0,2})%(%([0-9])|%(.))=)@<=.*%($)@=/ contained
syntax match lns08Invalid /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(t)%(.{0,2}))@<=.%(%(.*)$)@=/ contained
syntax match lns08Number /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(t)%(.{0,2}))@<=[0-9]%(%(.*)$)@=/ contained
syntax match lns08Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(t))@<=.{0,2}%(%(%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns08Tag /\v%(^%(%([A-D])|%(.))%(.{2})%( In))@<=t%(%(.{0,2})%(%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns08Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= In%(%(t)%(.{0,2})%(%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns08Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( In)%(t)%(.{0,2})%(%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns08Unread /\v%(^)@<=.%(%(.{2})%( In)%(t)%(.{0,2})%(%([0-9])|%(.))=%(.*)$)@=/ contained
syntax match lns08Target /\v%(^)@<=[A-D]%(%(.{2})%( In)%(t)%(.{0,2})%(%([0-9])|%(.))=%(.*)$)@=/ contained

" 7: input with nothing left for the prompt
syntax match lns07 /\v^%(%([A-D])|%(.))%(.{2})%( In)%(p)%(.*)$/ contains=lns07Invalid,lns07Tag,lns07Target,lns07Unread
syntax match lns07Invalid /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(p))@<=.*%($)@=/ contained
syntax match lns07Tag /\v%(^%(%([A-D])|%(.))%(.{2})%( In))@<=p%(%(.*)$)@=/ contained
syntax match lns07Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= In%(%(p)%(.*)$)@=/ contained
syntax match lns07Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( In)%(p)%(.*)$)@=/ contained
syntax match lns07Unread /\v%(^)@<=.%(%(.{2})%( In)%(p)%(.*)$)@=/ contained
syntax match lns07Target /\v%(^)@<=[A-D]%(%(.{2})%( In)%(p)%(.*)$)@=/ contained

" 6: input: A = InputBox(PROMPT) - the prompt loses the last character
syntax match lns06 /\v^%(%([A-D])|%(.))%(.{2})%( In)%(p)%(.{6})%(.+)%(.)$/ contains=lns06Tag,lns06Target,lns06Text,lns06Unread
syntax match lns06Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(p)%(.{6})%(.+))@<=.%($)@=/ contained
syntax match lns06Text /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(p)%(.{6}))@<=.+%(%(.)$)@=/ contained
syntax match lns06Unread /\v%(^%(%([A-D])|%(.))%(.{2})%( In)%(p))@<=.{6}%(%(.+)%(.)$)@=/ contained
syntax match lns06Tag /\v%(^%(%([A-D])|%(.))%(.{2})%( In))@<=p%(%(.{6})%(.+)%(.)$)@=/ contained
syntax match lns06Tag /\v%(^%(%([A-D])|%(.))%(.{2}))@<= In%(%(p)%(.{6})%(.+)%(.)$)@=/ contained
syntax match lns06Unread /\v%(^%(%([A-D])|%(.)))@<=.{2}%(%( In)%(p)%(.{6})%(.+)%(.)$)@=/ contained
syntax match lns06Unread /\v%(^)@<=.%(%(.{2})%( In)%(p)%(.{6})%(.+)%(.)$)@=/ contained
syntax match lns06Target /\v%(^)@<=[A-D]%(%(.{2})%( In)%(p)%(.{6})%(.+)%(.)$)@=/ contained

" 5: Go to with more blanks, or none but blanks after it
syntax match lns05 /\v^%(Go to)%(.*)$/ contains=lns05Invalid,lns05Tag
syntax match lns05Invalid /\v%(^%(Go to))@<=.*%($)@=/ contained
syntax match lns05Tag /\v%(^)@<=Go to%(%(.*)$)@=/ contained

" 4: Go to with 3 blank(s) at the end: they shift the target
syntax match lns04 /\v^%(Go to)%(.)%(.{3})%(.*[^ ])%( {3})$/ contains=lns04Invalid,lns04Number,lns04Tag,lns04Unread
syntax match lns04Invalid /\v%(^%(Go to)%(.)%(.{3})%(.*[^ ]))@<= {3}%($)@=/ contained
syntax match lns04Number /\v%(^%(Go to)%(.)%(.{3}))@<=.*[^ ]%(%( {3})$)@=/ contained
syntax match lns04Unread /\v%(^%(Go to)%(.))@<=.{3}%(%(.*[^ ])%( {3})$)@=/ contained
syntax match lns04Unread /\v%(^%(Go to))@<=.%(%(.{3})%(.*[^ ])%( {3})$)@=/ contained
syntax match lns04Tag /\v%(^)@<=Go to%(%(.)%(.{3})%(.*[^ ])%( {3})$)@=/ contained

" 3: Go to with 2 blank(s) at the end: they shift the target
syntax match lns03 /\v^%(Go to)%(.)%(.{2})%(.*[^ ])%( {2})$/ contains=lns03Invalid,lns03Number,lns03Tag,lns03Unread
syntax match lns03Invalid /\v%(^%(Go to)%(.)%(.{2})%(.*[^ ]))@<= {2}%($)@=/ contained
syntax match lns03Number /\v%(^%(Go to)%(.)%(.{2}))@<=.*[^ ]%(%( {2})$)@=/ contained
syntax match lns03Unread /\v%(^%(Go to)%(.))@<=.{2}%(%(.*[^ ])%( {2})$)@=/ contained
syntax match lns03Unread /\v%(^%(Go to))@<=.%(%(.{2})%(.*[^ ])%( {2})$)@=/ contained
syntax match lns03Tag /\v%(^)@<=Go to%(%(.)%(.{2})%(.*[^ ])%( {2})$)@=/ contained

" 2: Go to with 1 blank(s) at the end: they shift the target
syntax match lns02 /\v^%(Go to)%(.)%(.{1})%(.*[^ ])%( {1})$/ contains=lns02Invalid,lns02Number,lns02Tag,lns02Unread
syntax match lns02Invalid /\v%(^%(Go to)%(.)%(.{1})%(.*[^ ]))@<= {1}%($)@=/ contained
syntax match lns02Number /\v%(^%(Go to)%(.)%(.{1}))@<=.*[^ ]%(%( {1})$)@=/ contained
syntax match lns02Unread /\v%(^%(Go to)%(.))@<=.{1}%(%(.*[^ ])%( {1})$)@=/ contained
syntax match lns02Unread /\v%(^%(Go to))@<=.%(%(.{1})%(.*[^ ])%( {1})$)@=/ contained
syntax match lns02Tag /\v%(^)@<=Go to%(%(.)%(.{1})%(.*[^ ])%( {1})$)@=/ contained

" 1: Go to N, no blank after the number
syntax match lns01 /\v^%(Go to)%(.)%(.*[^ ])$/ contains=lns01Number,lns01Tag,lns01Unread
syntax match lns01Number /\v%(^%(Go to)%(.))@<=.*[^ ]%($)@=/ contained
syntax match lns01Unread /\v%(^%(Go to))@<=.%(%(.*[^ ])$)@=/ contained
syntax match lns01Tag /\v%(^)@<=Go to%(%(.)%(.*[^ ])$)@=/ contained

highlight default link lns01Number lnsNumber
highlight default link lns01Tag lnsTag
highlight default link lns01Unread lnsUnread
highlight default link lns02Invalid lnsInvalid
highlight default link lns02Number lnsNumber
highlight default link lns02Tag lnsTag
highlight default link lns02Unread lnsUnread
highlight default link lns03Invalid lnsInvalid
highlight default link lns03Number lnsNumber
highlight default link lns03Tag lnsTag
highlight default link lns03Unread lnsUnread
highlight default link lns04Invalid lnsInvalid
highlight default link lns04Number lnsNumber
highlight default link lns04Tag lnsTag
highlight default link lns04Unread lnsUnread
highlight default link lns05Invalid lnsInvalid
highlight default link lns05Tag lnsTag
highlight default link lns06Tag lnsTag
highlight default link lns06Target lnsTarget
highlight default link lns06Text lnsText
highlight default link lns06Unread lnsUnread
highlight default link lns07Invalid lnsInvalid
highlight default link lns07Tag lnsTag
highlight default link lns07Target lnsTarget
highlight default link lns07Unread lnsUnread
highlight default link lns08Invalid lnsInvalid
highlight default link lns08Number lnsNumber
highlight default link lns08Tag lnsTag
highlight default link lns08Target lnsTarget
highlight default link lns08Unread lnsUnread
highlight default link lns09Invalid lnsInvalid
highlight default link lns09Unread lnsUnread
highlight default link lns10Tag lnsTag
highlight default link lns10Target lnsTarget
highlight default link lns10Text lnsText
highlight default link lns10Unread lnsUnread
highlight default link lns11Invalid lnsInvalid
highlight default link lns11Tag lnsTag
highlight default link lns11Target lnsTarget
highlight default link lns11Unread lnsUnread
highlight default link lns12Read lnsRead
highlight default link lns12Tag lnsTag
highlight default link lns12Text lnsText
highlight default link lns12Unread lnsUnread
highlight default link lns13Tag lnsTag
highlight default link lns13Unread lnsUnread
highlight default link lns14Block lnsBlock
highlight default link lns14Tag lnsTag
highlight default link lns14TagRead lnsTagRead
highlight default link lns14Text lnsText
highlight default link lns14Unread lnsUnread
highlight default link lns15Block lnsBlock
highlight default link lns15Invalid lnsInvalid
highlight default link lns15Tag lnsTag
highlight default link lns15TagRead lnsTagRead
highlight default link lns15Unread lnsUnread
highlight default link lns16Block lnsBlock
highlight default link lns16Tag lnsTag
highlight default link lns16Unread lnsUnread
highlight default link lns17Block lnsBlock
highlight default link lns17Tag lnsTag
highlight default link lns17Unread lnsUnread
highlight default link lns18Block lnsBlock
highlight default link lns18Tag lnsTag
highlight default link lns18Unread lnsUnread
highlight default link lns19Invalid lnsInvalid
highlight default link lns19Number lnsNumber
highlight default link lns19Operator lnsOperator
highlight default link lns19Tag lnsTag
highlight default link lns19TagRead lnsTagRead
highlight default link lns19Target lnsTarget
highlight default link lns19Unread lnsUnread
highlight default link lns20Invalid lnsInvalid
highlight default link lns20Number lnsNumber
highlight default link lns20Operator lnsOperator
highlight default link lns20Read lnsRead
highlight default link lns20Tag lnsTag
highlight default link lns20TagRead lnsTagRead
highlight default link lns20Target lnsTarget
highlight default link lns20Unread lnsUnread
highlight default link lns21Block lnsBlock
highlight default link lns21Tag lnsTag
highlight default link lns21Unread lnsUnread
highlight default link lns22Loop lnsLoop
highlight default link lns23Tag lnsTag
highlight default link lns23Unread lnsUnread
highlight default link lns24Loop lnsLoop
highlight default link lns25Tag lnsTag
highlight default link lns25Unread lnsUnread
highlight default link lns26Invalid lnsInvalid
highlight default link lns26Unread lnsUnread
highlight default link lns27Target lnsTarget
highlight default link lns27Text lnsText
highlight default link lns27Unread lnsUnread
highlight default link lns28Invalid lnsInvalid
highlight default link lns28Target lnsTarget
highlight default link lns28Text lnsText
highlight default link lns28Unread lnsUnread
highlight default link lns29Invalid lnsInvalid
highlight default link lns29Target lnsTarget
highlight default link lns29Text lnsText
highlight default link lns29Unread lnsUnread
highlight default link lns30Invalid lnsInvalid
highlight default link lns30Target lnsTarget
highlight default link lns30Text lnsText
highlight default link lns30Unread lnsUnread
highlight default link lns31Invalid lnsInvalid
highlight default link lns31Target lnsTarget
highlight default link lns32Unread lnsUnread

highlight default link lnsBlock Conditional
highlight default link lnsInvalid Error
highlight default link lnsLoop Repeat
highlight default link lnsNumber Number
highlight default link lnsOperator Operator
highlight default link lnsRead Identifier
highlight default link lnsTag Keyword
highlight default link lnsTagRead Keyword
highlight default link lnsTarget Identifier
highlight default link lnsText String
highlight default link lnsUnread Comment

let b:current_syntax = "lns"

# What the start-up stage needs before the language files are open: the language question and the
# message box. Both languages share these texts.

# The language question: item 1 French, item 2 English.
'ALRT' 1 {
    rect 80 120 200 440
    items 1
    stages 0x5555
}

'DITL' 1 {
    button 80 40 100 140 "Français"
    button 80 180 100 280 "English"
    static 10 20 70 300 "Choisissez votre langue.\nChoose your language."
}

# The message box of the whole program: item 1 OK, item 2 the text.
'DLOG' 128 {
    rect 80 80 220 480
    procid 1
    visible 1
    goaway 0
    items 128
    title ""
}

'DITL' 128 {
    button 110 300 130 380 "OK"
    static 10 20 100 380 "^0"
}

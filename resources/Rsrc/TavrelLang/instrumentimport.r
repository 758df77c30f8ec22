# The instruments of another score brought in, when one of them has the name of an instrument of
# this score: 1 stops the import, 2 replaces this instrument, 3 skips it, 4 skips it and every
# later clash, 5 replaces it and every later clash; 6 the question with the name (^0).
'ALRT' 1043 {
    rect 80 80 220 560
    items 1043
    stages 0x5555
}
'DITL' 1043 lang fr {
    button 74 20 94 120 "Annuler"
    button 74 140 94 250 "Remplacer"
    button 74 260 94 370 "Ignorer"
    button 104 260 124 370 "Ignorer tout"
    button 104 140 124 250 "Remplacer tout"
    static 14 20 64 460 "La partition a déjà un instrument nommé « ^0 ». Le remplacer par celui de l'autre partition ?"
}
'DITL' 1043 lang us {
    button 74 20 94 120 "Cancel"
    button 74 140 94 250 "Replace"
    button 74 260 94 370 "Skip"
    button 104 260 124 370 "Skip All"
    button 104 140 124 250 "Replace All"
    static 14 20 64 460 "This score already has an instrument named \"^0\". Replace it with the other score's?"
}

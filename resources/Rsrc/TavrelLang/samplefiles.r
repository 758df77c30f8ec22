# The raw import of a sample file: 1 OK, 2 Cancel, 3 the rate, 4-6 the depth and byte order, 7-8
# signed or not, 9-10 mono or stereo, 11 the first byte read, 12 the end of the data, 13-15 labels.
'DLOG' 1070 {
    rect 60 90 310 530
    procid 1
    visible 1
    goaway 0
    items 1070
    title ""
}
'DITL' 1070 lang fr {
    button 214 340 234 420 "OK"
    button 214 240 234 320 "Annuler"
    edit 16 300 32 400 ""
    radio 46 20 64 244 "8 bits"
    radio 66 20 84 244 "16 bits, poids fort en tête"
    radio 86 20 104 244 "16 bits, poids faible en tête"
    radio 46 260 64 420 "Signé"
    radio 66 260 84 420 "Non signé"
    radio 96 260 114 420 "Mono"
    radio 116 260 134 420 "Stéréo"
    edit 150 300 166 400 ""
    edit 178 300 194 400 ""
    static 16 20 34 290 "Fréquence d'échantillonnage (Hz) :"
    static 150 20 168 290 "Premier octet lu :"
    static 178 20 196 290 "Fin des données (octet) :"
}
'DITL' 1070 lang us {
    button 214 340 234 420 "OK"
    button 214 240 234 320 "Cancel"
    edit 16 300 32 400 ""
    radio 46 20 64 244 "8 bits"
    radio 66 20 84 244 "16 bits, high byte first"
    radio 86 20 104 244 "16 bits, low byte first"
    radio 46 260 64 420 "Signed"
    radio 66 260 84 420 "Unsigned"
    radio 96 260 114 420 "Mono"
    radio 116 260 134 420 "Stereo"
    edit 150 300 166 400 ""
    edit 178 300 194 400 ""
    static 16 20 34 290 "Sampling rate (Hz):"
    static 150 20 168 290 "First byte to read:"
    static 178 20 196 290 "End of the data (byte):"
}

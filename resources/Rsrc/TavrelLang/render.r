# The Render command: 1 Save, 2 Cancel (Stop! while rendering), 3-5 44100/22050/11025 Hz, 6 their
# frame, 7/8 16/8 bits, 9 their frame, 10/11 mono/stereo, 12 their frame, 13 written (Kb), 14 the
# estimated size (Kb), 15-17 labels, 18 the volume slider, 19 the progress bar and 20 its label,
# 21/22 frames, 23 the clipped share (%).
'DLOG' 1071 {
    rect 60 90 340 530
    procid 1
    visible 1
    goaway 0
    items 1071
    title ""
}
'DITL' 1071 lang fr {
    button 244 340 264 424 "Enregistrer…"
    button 244 244 264 324 "Annuler"
    radio 14 16 30 134 "44100 Hz"
    radio 36 16 52 134 "22050 Hz"
    radio 58 16 74 134 "11025 Hz"
    user 8 8 80 142
    radio 14 158 30 274 "16 bits"
    radio 36 158 52 274 "8 bits"
    user 8 150 58 282
    radio 14 300 30 424 "Mono"
    radio 36 300 52 424 "Stéréo"
    user 8 290 58 432
    static 160 330 176 424 "0"
    static 136 330 152 424 ""
    static 136 16 152 320 "Taille estimée du fichier (Ko) :"
    static 160 16 176 320 "Déjà écrit (Ko) :"
    static 184 16 200 320 "Échantillons saturés (%) :"
    static 88 16 128 432 "1071"
    user 214 116 230 424
    static 214 16 230 110 "Progression :"
    user 132 8 206 432
    user 208 8 236 432
    static 184 330 200 424 "0.00"
}
'DITL' 1071 lang us {
    button 244 340 264 424 "Save…"
    button 244 244 264 324 "Cancel"
    radio 14 16 30 134 "44100 Hz"
    radio 36 16 52 134 "22050 Hz"
    radio 58 16 74 134 "11025 Hz"
    user 8 8 80 142
    radio 14 158 30 274 "16 bits"
    radio 36 158 52 274 "8 bits"
    user 8 150 58 282
    radio 14 300 30 424 "Mono"
    radio 36 300 52 424 "Stereo"
    user 8 290 58 432
    static 160 330 176 424 "0"
    static 136 330 152 424 ""
    static 136 16 152 320 "Estimated file size (Kb):"
    static 160 16 176 320 "Written so far (Kb):"
    static 184 16 200 320 "Clipped samples (%):"
    static 88 16 128 432 "1071"
    user 214 116 230 424
    static 214 16 230 110 "Progress:"
    user 132 8 206 432
    user 208 8 236 432
    static 184 330 200 424 "0.00"
}
'POTA' 1071 lang fr { hex { 0f 56 6f 6c 75 6d 65 20 64 75 20 72 65 6e 64 75 00 00 00 7f a0 00 00 } }  # Volume du rendu
'POTA' 1071 lang us { hex { 0d 52 65 6e 64 65 72 20 76 6f 6c 75 6d 65 00 00 00 7f a0 00 00 } }  # Render volume

# Replacing a file of the name chosen: 1 keep it (back to the dialog), 2 replace it, 3 the question
# with the name (^0).
'ALRT' 3996 {
    rect 90 110 200 510
    items 3996
    stages 0x5555
}
'DITL' 3996 lang fr {
    button 76 290 96 386 "Annuler"
    button 76 180 96 276 "Remplacer"
    static 14 20 66 386 "Le fichier « ^0 » existe déjà. Le remplacer par le rendu ?"
}
'DITL' 3996 lang us {
    button 76 290 96 386 "Cancel"
    button 76 180 96 276 "Replace"
    static 14 20 66 386 "A file named \"^0\" already exists. Replace it with the render?"
}

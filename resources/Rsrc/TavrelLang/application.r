# The save reminder: 1 OK, 2 the reminder with the score's title (^0).
'ALRT' 202 {
    rect 80 90 190 490
    items 202
    stages 0x5555
}
'DITL' 202 lang fr {
    button 76 300 96 380 "OK"
    static 14 20 66 380 "La partition « ^0 » a été modifiée et n'a pas été enregistrée depuis un moment. Pensez à l'enregistrer."
}
'DITL' 202 lang us {
    button 76 300 96 380 "OK"
    static 14 20 66 380 "The score \"^0\" was changed and has not been saved for a while. Remember to save it."
}
